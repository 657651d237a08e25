# scripts/test.sh ROW... runs every row named, in order, and stops at the
# first that fails: run from a copy of the scripts, with a cmake of its own
# first on PATH that records each workflow it is asked for, and fails the
# one ZORV_FAILING_ROW names, instead of running the matrix. The rows named
# need only what this build's row has installed.
# Usage: cmake -DSOURCE_DIR=… -DWORK_DIR=… -DBASH=… -P this
cmake_policy(VERSION 3.14...3.25)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/repository/scripts ${WORK_DIR}/bin)
file(COPY ${SOURCE_DIR}/scripts/test.sh ${SOURCE_DIR}/scripts/install-deps.sh
     DESTINATION ${WORK_DIR}/repository/scripts)
file(WRITE ${WORK_DIR}/bin/cmake [=[#!/bin/sh
# Stands for `cmake --workflow --preset ROW`: records ROW, and leaves the
# cache test.sh reads, or fails for ZORV_FAILING_ROW.
[ "$1" = --workflow ] && [ "$2" = --preset ] || { echo "unexpected: $*" >&2; exit 2; }
echo "$3" >>"$ZORV_WORKFLOW_LOG"
[ "$3" = "$ZORV_FAILING_ROW" ] && exit 1
mkdir -p "build/$3" && echo "ZORV_ROW_CLAIMS:STRING=stand-in" >"build/$3/CMakeCache.txt"
]=])
file(CHMOD ${WORK_DIR}/bin/cmake PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(rows gcc-debug gcc-release static)

# run_test_script(<failing row>): runs test.sh on the rows, and sets `status`
# and `ran` (the workflows asked for, in order).
function(run_test_script failing)
    set(log ${WORK_DIR}/workflows-${failing}.log)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env "PATH=${WORK_DIR}/bin:$ENV{PATH}" ZORV_WORKFLOW_LOG=${log}
                ZORV_FAILING_ROW=${failing} ${BASH} ${WORK_DIR}/repository/scripts/test.sh ${rows}
        RESULT_VARIABLE script_status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(workflows "")
    if(EXISTS ${log})
        file(STRINGS ${log} workflows)
    endif()
    set(status ${script_status} PARENT_SCOPE)
    set(ran "${workflows}" PARENT_SCOPE)
    set(said "${out}${err}" PARENT_SCOPE)
endfunction()

run_test_script(none)
if(NOT status EQUAL 0 OR NOT ran STREQUAL "${rows}")
    message(FATAL_ERROR "test.sh ${rows} ran '${ran}' (${status}):\n${said}")
endif()
run_test_script(gcc-release)
if(status EQUAL 0 OR NOT ran STREQUAL "gcc-debug;gcc-release")
    message(FATAL_ERROR "with gcc-release failing, test.sh ${rows} ran '${ran}' and ended with "
                        "${status}:\n${said}")
endif()
message(STATUS "test.sh ran every row named, ${rows}, and stopped at the one that failed")
