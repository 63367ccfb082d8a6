# All third-party dependencies, found once. Nothing is vendored.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED CONFIG)                          # glm::glm
find_package(nlohmann_json 3.11 REQUIRED CONFIG)           # nlohmann_json::nlohmann_json
find_package(SQLite3 REQUIRED)                             # SQLite::SQLite3
find_package(SDL2 2.26 REQUIRED CONFIG)                    # SDL2::SDL2
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)    # PkgConfig::EPOXY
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
