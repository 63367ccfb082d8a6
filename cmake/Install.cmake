# What `cmake --install` puts where (GNU layout): the game in bin/, its content in share/tendrils/, the desktop
# entry, icons and AppStream metainfo where desktops look for them, the licences in share/doc/tendrils/.
# The installed game finds its content relative to its own bin/ folder (app/install_paths.hpp).
include(GNUInstallDirs)

install(TARGETS tendrils RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tendrils
        PATTERN icons EXCLUDE)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${PROJECT_SOURCE_DIR}/content/icons/tendrils-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME tendrils.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tendrils.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/packaging/tendrils.metainfo.xml ${PROJECT_BINARY_DIR}/tendrils.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/tendrils.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tendrils)

# A Debian package of the same tree (scripts/package.sh). Its dependencies are worked out from the shared
# libraries the game links (dpkg-shlibdeps), plus the font the UI draws with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tendrils)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tendrils developers")
set(CPACK_PACKAGE_CONTACT "The Tendrils developers <tendrils@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Arcade game: steer a many-legged creature through a town")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
include(CPack)
