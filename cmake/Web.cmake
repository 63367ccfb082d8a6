# The browser build (emcmake; scripts/web.sh): the game as tendrils.{html,js,wasm,data} with its page, manifest,
# service worker and icons in <build>/web/, and tendrils-node.js, the same game for node, to time headless ticks.

# The game reports refusals with exceptions; the toolchain ignores them unless asked.
# EM_ASM blocks name their arguments $0, $1, ...
# The coroutine names come from <experimental/coroutine> with this library (engine/scene/coroutine.hpp).
target_compile_options(tendrils_options INTERFACE -fexceptions -Wno-dollar-in-identifier-extension
                       -Wno-deprecated-experimental-coroutine)
target_link_options(tendrils_options INTERFACE -fexceptions)

set(TENDRILS_WEB_DIR ${PROJECT_BINARY_DIR}/web)
# emscripten 3.1.6 leaves out two library functions SDL's audio and main loop call.
file(WRITE ${PROJECT_BINARY_DIR}/web-library-functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set(_sdl_library_functions "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_BINARY_DIR}/web-library-functions.json")
set(_common_link_options ${_sdl_library_functions} -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sTOTAL_STACK=1048576)

# What the page script calls: the file system (to mount IndexedDB and copy it out), main, and the host's hooks.
file(WRITE ${PROJECT_BINARY_DIR}/web-runtime-methods.json "[\"FS\", \"IDBFS\", \"callMain\", \"ccall\"]\n")
file(WRITE ${PROJECT_BINARY_DIR}/web-exported-functions.json
     "[\"_main\", \"_tendrils_web_set_storage\", \"_tendrils_web_set_visible\", \"_tendrils_web_set_safe_area\"]\n")
# The page's game: content packed into tendrils.data at /content, the data folder on IndexedDB (mounted by the page).
set_target_properties(tendrils PROPERTIES OUTPUT_NAME tendrils SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${TENDRILS_WEB_DIR})
target_link_options(tendrils PRIVATE ${_common_link_options} -sENVIRONMENT=web -sMODULARIZE=0 -lidbfs.js
                    -sEXPORTED_RUNTIME_METHODS=@${PROJECT_BINARY_DIR}/web-runtime-methods.json
                    -sEXPORTED_FUNCTIONS=@${PROJECT_BINARY_DIR}/web-exported-functions.json
                    -sINVOKE_RUN=0 "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
                    "SHELL:--exclude-file ${PROJECT_SOURCE_DIR}/content/icons")
set_property(TARGET tendrils APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/content)

# The same game for node, reading the checkout's files directly: `node tendrils-node.js --headless --bench ...`.
add_executable(tendrils_node ${PROJECT_SOURCE_DIR}/app/main.cpp)
set_target_properties(tendrils_node PROPERTIES OUTPUT_NAME tendrils-node SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
target_link_libraries(tendrils_node PRIVATE tendrils_app)
target_link_options(tendrils_node PRIVATE ${_common_link_options} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)

# The page and its offline files beside the game; the icons come from the game's own set. The service worker is
# stamped with a hash of what it caches after every link, so a new build replaces the cached one.
file(GLOB _page_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/page/*)
list(FILTER _page_files EXCLUDE REGEX "service-worker\\.js$")
set(_page_outputs)
foreach(_file IN LISTS _page_files)
  get_filename_component(_name ${_file} NAME)
  add_custom_command(OUTPUT ${TENDRILS_WEB_DIR}/${_name} DEPENDS ${_file}
                     COMMAND ${CMAKE_COMMAND} -E copy ${_file} ${TENDRILS_WEB_DIR}/${_name})
  list(APPEND _page_outputs ${TENDRILS_WEB_DIR}/${_name})
endforeach()
foreach(_size 256 512)
  set(_icon ${PROJECT_SOURCE_DIR}/content/icons/tendrils-${_size}.png)
  add_custom_command(OUTPUT ${TENDRILS_WEB_DIR}/icon-${_size}.png DEPENDS ${_icon}
                     COMMAND ${CMAKE_COMMAND} -E copy ${_icon} ${TENDRILS_WEB_DIR}/icon-${_size}.png)
  list(APPEND _page_outputs ${TENDRILS_WEB_DIR}/icon-${_size}.png)
endforeach()
add_custom_target(tendrils_page ALL DEPENDS ${_page_outputs})
add_dependencies(tendrils tendrils_page)
add_custom_command(TARGET tendrils POST_BUILD
                   COMMAND ${CMAKE_COMMAND} -DWEB_DIR=${TENDRILS_WEB_DIR}
                           -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/page/service-worker.js -P ${PROJECT_SOURCE_DIR}/cmake/WebStamp.cmake)
