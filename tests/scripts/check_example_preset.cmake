# The example's preset, which scripts/example.sh runs on a machine given no
# GoogleTest, configures, builds and runs the example where GoogleTest cannot
# be found; the same switch stops a preset that builds the tests, so that it
# is seen to hide GoogleTest.
# DESCRIPTION_REGEX: the description the example must print, as a pattern.
# Usage: cmake -DSOURCE_DIR=… -DWORK_DIR=… -DDESCRIPTION_REGEX=… -P this
cmake_policy(VERSION 3.14...3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../lib/steps.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
set(without_gtest -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON)

execute_process(COMMAND ${CMAKE_COMMAND} --preset gcc-debug -B ${WORK_DIR}/tests ${without_gtest}
                WORKING_DIRECTORY ${SOURCE_DIR}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0 OR NOT err MATCHES "GTest")
    message(FATAL_ERROR "a preset with the tests configured without GoogleTest (${status}):\n${err}")
endif()

run(${CMAKE_COMMAND} --preset example -B ${WORK_DIR}/example ${without_gtest}
    WORKING_DIRECTORY ${SOURCE_DIR})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/example)
run(${WORK_DIR}/example/examples/print_cpu_string)
if(NOT run_output MATCHES "^processor description: \"${DESCRIPTION_REGEX}\" ")
    message(FATAL_ERROR "the example printed: ${run_output}")
endif()
message(STATUS "the example's preset builds without GoogleTest: ${run_output}")
