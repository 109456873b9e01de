# ff_library(name DIRS dir... [EXCLUDE dir...]): a static library of every
# .cpp under the folders, less those under an excluded folder (a component
# that is a library of its own).
function(ff_library name)
  cmake_parse_arguments(arg "" "" "DIRS;EXCLUDE" ${ARGN})
  set(sources)
  foreach(dir ${arg_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(dir ${arg_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${dir}/")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
  else()
    add_library(${name} STATIC ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
endfunction()

# ff_test_suite(name dir libs... [TIMEOUT seconds]): one GoogleTest
# executable of every .cpp directly in dir; each test case becomes a CTest
# test, failed when it runs longer than the timeout (when one is given).
function(ff_test_suite name dir)
  cmake_parse_arguments(arg "" "TIMEOUT" "" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${arg_UNPARSED_ARGUMENTS} ff_testsupport GTest::gtest GTest::gmock)
  set(env "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
  if(FF_SANITIZE STREQUAL "thread")
    list(APPEND env "TSAN_OPTIONS=halt_on_error=1 second_deadlock_stack=1 suppressions=${CMAKE_SOURCE_DIR}/tests/sanitizers/tsan.supp")
  endif()
  # The variables reach the tests as one ENVIRONMENT list only with their
  # separators escaped for each of the three list expansions on the way
  # (this call, gtest_discover_tests and its discovery script); unescaped,
  # every variable after the first was taken for a property name.
  string(REPLACE ";" "\\\\\\\\\\\\\\;" env "${env}")
  # (The environment stays one quoted argument in both calls, for the
  # escaping above.)
  if(arg_TIMEOUT)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                         WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
                         PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${arg_TIMEOUT})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                         WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
                         PROPERTIES ENVIRONMENT "${env}")
  endif()
endfunction()
