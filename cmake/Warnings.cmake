# Project-wide compile options: warnings everywhere, errors and sanitizers when asked.
add_library(tendrils_options INTERFACE)
target_compile_options(tendrils_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                       -Wno-missing-field-initializers)
# g++ 12 reports false -Wrestrict positives on std::string operator+ at -O2 and above.
target_compile_options(tendrils_options INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
if(TENDRILS_WERROR)
  target_compile_options(tendrils_options INTERFACE -Werror)
endif()
if(TENDRILS_SANITIZE)
  target_compile_options(tendrils_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all
                         -fno-omit-frame-pointer
                         # GCC's flow analysis under ASan reports false "maybe uninitialized" inside libstdc++.
                         -Wno-maybe-uninitialized)
  target_link_options(tendrils_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# engine_module(NAME SOURCES... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# Declares engine_NAME with engine/NAME/include as its public headers and src/ as private.
function(engine_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(engine_${name} ${ARG_SOURCES})
  target_include_directories(engine_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                             PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(engine_${name} PUBLIC tendrils_options ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# tendrils_test(NAME SOURCES... LIBS ...): one GoogleTest executable registered with CTest.
function(tendrils_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tendrils_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "TENDRILS_CONTENT_DIR=${PROJECT_SOURCE_DIR}/content")
endfunction()
