# ostrel_add_gtest(NAME SOURCES files... LIBRARIES libs... [LABELS labels...])
# One GoogleTest binary; each of its cases becomes a CTest test. Cases are listed when the
# tests run, not at build time, so a sanitizer build does not run every binary twice.
find_package(GTest REQUIRED)
include(GoogleTest)

function(ostrel_add_gtest name)
  cmake_parse_arguments(arg "" "" "SOURCES;LIBRARIES;LABELS" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS "${arg_LABELS}")
endfunction()
