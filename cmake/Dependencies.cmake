# All third-party dependencies, found once. Nothing is vendored.
find_package(PkgConfig REQUIRED)
if(NOT EMSCRIPTEN)  # the browser build runs on one thread
  find_package(Threads REQUIRED)
endif()
if(EMSCRIPTEN)
  # The web dependency prefix (scripts/web-deps.sh) holds these header-only libraries without package files.
  find_path(GLM_INCLUDE_DIR glm/glm.hpp REQUIRED)
  find_path(NLOHMANN_JSON_INCLUDE_DIR nlohmann/json.hpp REQUIRED)
  add_library(glm::glm INTERFACE IMPORTED)
  set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${GLM_INCLUDE_DIR}")
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
                                                                "${NLOHMANN_JSON_INCLUDE_DIR}")
else()
  find_package(glm REQUIRED CONFIG)                        # glm::glm
  find_package(nlohmann_json 3.11 REQUIRED CONFIG)         # nlohmann_json::nlohmann_json
endif()
find_package(SQLite3 REQUIRED)                             # SQLite::SQLite3
find_package(SDL2 2.26 REQUIRED CONFIG)                    # SDL2::SDL2
# tendrils_gl: the GL the renderer and the platform layer link. The browser's WebGL 2 (OpenGL ES 3.0) comes with
# the toolchain; the desktop's OpenGL 3.3 core comes through libepoxy.
add_library(tendrils_gl INTERFACE)
if(EMSCRIPTEN)
  target_link_options(tendrils_gl INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
else()
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)  # PkgConfig::EPOXY
  target_link_libraries(tendrils_gl INTERFACE PkgConfig::EPOXY)
endif()
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)        # PkgConfig::STB
# Bullet's own CMake config is broken on Debian; pkg-config works.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)  # PkgConfig::BULLET
# Recast/Detour ship neither a CMake config nor a .pc file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(_lib Recast Detour DetourCrowd DetourTileCache DebugUtils)
  find_library(RECAST_${_lib}_LIBRARY ${_lib} REQUIRED)
  add_library(Recast::${_lib} UNKNOWN IMPORTED)
  set_target_properties(Recast::${_lib} PROPERTIES IMPORTED_LOCATION "${RECAST_${_lib}_LIBRARY}"
                        INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
endforeach()

if(TENDRILS_BUILD_TESTS)
  find_package(GTest REQUIRED)                             # GTest::gtest GTest::gmock
endif()
if(TENDRILS_BUILD_BENCH)
  find_package(benchmark REQUIRED)                         # benchmark::benchmark
endif()
