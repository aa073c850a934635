# Helpers so every module's CMakeLists stays a few lines long.
#
#   dollsalon_library(engine_core SOURCES a.cpp b.cpp DEPS engine_platform)
#   dollsalon_test(test_engine_core SOURCES core_test.cpp DEPS engine_core)
#   dollsalon_bench(bench_engine_core SOURCES core_bench.cpp DEPS engine_core)

function(dollsalon_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${DOLLSALON_WARNING_FLAGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

function(dollsalon_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${DOLLSALON_WARNING_FLAGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}")
endfunction()

# Every bench program shares one main (bench/support/BenchMain.cpp: it exits non-zero when a benchmark
# stops with an error) and is run once, briefly, by ctest as the test "<name>" labelled "bench"
# (`ctest -L bench` runs only those, `ctest -LE bench` all the others).
function(dollsalon_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${DOLLSALON_WARNING_FLAGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} dollsalon_bench_main benchmark::benchmark)
  if(DOLLSALON_BUILD_TESTS)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS bench ENVIRONMENT DOLLSALON_BENCH_BRIEF=1 TIMEOUT 600)
  endif()
endfunction()
