# ostrel_add_gtest(NAME SOURCES files... LIBRARIES libs... [LABELS labels...] [ENVIRONMENT VAR=value...])
# One GoogleTest binary; each of its cases becomes a CTest test. Cases are listed when the
# tests run, not at build time, so a sanitizer build does not run every binary twice. Under Wine,
# where every process start costs a few hundred milliseconds, the binary is one test instead.
if(CMAKE_CROSSCOMPILING)
  # No GoogleTest is packaged for the target: its sources are built along with ours (they name
  # their targets GTest::*).
  set(OSTREL_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH
    "GoogleTest's sources, built for the target when cross-compiling (Debian's libgtest-dev puts them here)")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${OSTREL_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

function(ostrel_add_gtest name)
  cmake_parse_arguments(arg "" "" "SOURCES;LIBRARIES;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gmock GTest::gtest_main ostrel_warnings)
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${arg_LABELS}" ENVIRONMENT "${arg_ENVIRONMENT}")
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS "${arg_LABELS}" TEST_LIST ${name}_TESTS)
  # The discovery passes its properties through several list expansions, which split a list value
  # such as an environment: it is set on the discovered cases afterwards instead.
  if(arg_ENVIRONMENT)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
    file(WRITE ${script} "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[${arg_ENVIRONMENT}]==])\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
  endif()
endfunction()
