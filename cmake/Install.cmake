# What `cmake --install` puts where (GNU layout): the game in bin/ (the Debian package moves it to games/ with
# -DCMAKE_INSTALL_BINDIR=games), its content in share/tendrils/, the desktop entry, icons and AppStream metainfo under
# the application id where desktops look for them, the manual page in man6, the licences in share/doc/tendrils/.
# The installed game finds its content relative to its own folder's parent (app/install_paths.hpp), so either
# binary folder works. `cmake --build <dir> --target uninstall` removes what the install wrote and the folders it
# left empty.
include(GNUInstallDirs)

set(TENDRILS_APP_ID io.tendrils.Tendrils)
install(TARGETS tendrils RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A shared-library build (the test build) installs its own libraries in a private folder the game finds from its own.
if(BUILD_SHARED_LIBS)
  set(_tendrils_libs tendrils_app tendrils_game)
  foreach(module IN LISTS TENDRILS_ENGINE_MODULES)
    string(REPLACE "/" "_" _target "engine_${module}")
    if(NOT TARGET ${_target})
      continue()  # a module left out (TENDRILS_SKIP_MODULES)
    endif()
    get_target_property(_type ${_target} TYPE)
    if(_type STREQUAL "SHARED_LIBRARY")
      list(APPEND _tendrils_libs ${_target})
    endif()
  endforeach()
  install(TARGETS ${_tendrils_libs} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/tendrils)
  file(RELATIVE_PATH _lib_from_bin /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR}/tendrils)
  set_target_properties(tendrils PROPERTIES INSTALL_RPATH "$ORIGIN/${_lib_from_bin}")
endif()
# The icons go with the content too: the window's own icon is read from there.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tendrils)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${PROJECT_SOURCE_DIR}/content/icons/tendrils-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${TENDRILS_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${TENDRILS_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${TENDRILS_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/${TENDRILS_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${TENDRILS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
if(TARGET tendrils_man)
  install(FILES ${PROJECT_BINARY_DIR}/tendrils.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tendrils)

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt -P
          ${PROJECT_SOURCE_DIR}/cmake/Uninstall.cmake
  COMMENT "Removing the installed files and the folders they leave empty")
