# brelka_add_test(NAME SOURCES file... LIBS target...)
# One GoogleTest executable; ctest runs each test case as its own process.
# Test code finds its fixtures through the compiled-in BRELKA_TEST_DATA_DIR (tests/data).
function(brelka_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} brelka_test_support GTest::gtest_main GTest::gmock brelka_warnings)
  target_compile_definitions(${name} PRIVATE BRELKA_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  # The code under test keeps the build's own flags; the test files themselves are optimised and
  # described less, since most of their build time goes there and every suite is built twice.
  target_compile_options(${name} PRIVATE "$<$<CONFIG:RelWithDebInfo>:-O1;-g1>")
  # One variable only: a list here would be split by the discovery script.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "MESA_SHADER_CACHE_DISABLE=true")
endfunction()
