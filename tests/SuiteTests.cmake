cmake_minimum_required(VERSION 3.20)
# Runs after picnic_tests links (cmake -P): lists its tests and writes CTEST_FILE with one CTest
# test per suite. A process per suite rather than per test, because starting the sanitized binary
# (its libraries, the sanitizers' start and leak check) costs about as much as most tests take.
# Suites named in SERIAL_SUITES run alone; those in SPLIT_SUITES, value-parameterised suites whose
# every case is long, run one process per parameter, side by side, and first (both lists are
# comma-separated).
string(REPLACE "," ";" SERIAL_SUITES "${SERIAL_SUITES}")
string(REPLACE "," ";" SPLIT_SUITES "${SPLIT_SUITES}")
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${status}):\n${listing}${errors}")
endif()
# A suite's line starts at the margin and ends its name with a dot; its tests are indented, and a
# parameterised test's name ends in /<parameter>.
string(REGEX MATCHALL "\n[^\n]*" lines "\n${listing}")
set(first "")
set(rest "")
set(count 0)
set(suite "")
macro(add_suite_test name filter)
  string(CONCAT entry "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
            "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==])\n")
  if(suite IN_LIST SERIAL_SUITES)
    string(APPEND entry "set_tests_properties([==[${name}]==] PROPERTIES RUN_SERIAL TRUE)\n")
  endif()
  if(suite IN_LIST SPLIT_SUITES)
    string(APPEND first "${entry}")
  else()
    string(APPEND rest "${entry}")
  endif()
  math(EXPR count "${count} + 1")
endmacro()
foreach(line IN LISTS lines)
  if(line MATCHES "^\n([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    set(parameters "")
    if(NOT suite IN_LIST SPLIT_SUITES)
      add_suite_test("${suite}" "${suite}.*")
    endif()
  elseif(suite IN_LIST SPLIT_SUITES AND line MATCHES "^\n  [^ ]*/([^ /]+)( .*)?$")
    set(parameter "${CMAKE_MATCH_1}")
    if(NOT parameter IN_LIST parameters)
      list(APPEND parameters "${parameter}")
      add_suite_test("${suite}/${parameter}" "${suite}.*/${parameter}")
    endif()
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no test suites:\n${listing}")
endif()
file(WRITE "${CTEST_FILE}" "${first}${rest}")
