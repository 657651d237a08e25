# scripts/test.sh ROW... runs every row named, in order, and stops at the
# first that fails: run from a copy of the scripts and the matrix, with a
# cmake of its own first on PATH that records each workflow it is asked for
# (and the CTEST_PARALLEL_LEVEL it sees), and fails the one ZORV_FAILING_ROW
# names, or claims nothing for ZORV_CLAIMLESS_ROW, instead of running the
# matrix. The rows named need only what this build's row has installed.
# Usage: cmake -DSOURCE_DIR=… -DWORK_DIR=… -DBASH=… -DGIT=… -DPYTHON3=… -P this
cmake_policy(VERSION 3.14...3.25)
file(REMOVE_RECURSE ${WORK_DIR})
set(repository ${WORK_DIR}/repository)
file(MAKE_DIRECTORY ${repository}/scripts ${repository}/tests/rows ${WORK_DIR}/bin)
file(COPY ${SOURCE_DIR}/scripts/test.sh ${SOURCE_DIR}/scripts/install-deps.sh
     DESTINATION ${repository}/scripts)
file(COPY ${SOURCE_DIR}/tests/rows/matrix.py DESTINATION ${repository}/tests/rows)
file(COPY ${SOURCE_DIR}/cmake/toolchains/arm-targets.txt DESTINATION ${repository}/cmake/toolchains)
file(WRITE ${WORK_DIR}/bin/cmake [=[#!/bin/sh
# Stands for `cmake --workflow --preset ROW`: records ROW and the parallel
# levels test.sh exports (ctest's, the build's), and leaves the cache
# test.sh reads, or fails for ZORV_FAILING_ROW.
[ "$1" = --workflow ] && [ "$2" = --preset ] || { echo "unexpected: $*" >&2; exit 2; }
echo "$3 $CTEST_PARALLEL_LEVEL $CMAKE_BUILD_PARALLEL_LEVEL" >>"$ZORV_WORKFLOW_LOG"
[ "$3" = "$ZORV_FAILING_ROW" ] && exit 1
claims=stand-in
[ "$3" = "$ZORV_CLAIMLESS_ROW" ] && claims=
mkdir -p "build/$3" && echo "ZORV_ROW_CLAIMS:STRING=$claims" >"build/$3/CMakeCache.txt"
]=])
file(CHMOD ${WORK_DIR}/bin/cmake PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
# Stands for the SDK's maker: records the directory it is given, relative to
# the row's checkout, or fails where ZORV_FAILING_ROW is "sdk".
# It leaves the environment script an SDK of the matrix has, which records
# that test.sh sourced it.
file(WRITE ${repository}/tests/rows/make_sdk.py [=[import os, sys
with open(os.environ["ZORV_WORKFLOW_LOG"], "a") as log:
    log.write(f"sdk {sys.argv[1]}\n")
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import matrix
environment = matrix.sdk_of(sys.argv[1]).get("environment")
if environment:
    os.makedirs(sys.argv[1], exist_ok=True)
    with open(os.path.join(sys.argv[1], environment), "w") as script:
        script.write(f'echo "sourced {sys.argv[1]}" >>"$ZORV_WORKFLOW_LOG"\n')
sys.exit(1 if os.environ.get("ZORV_FAILING_ROW") == "sdk" else 0)
]=])

# run_test_script(<failing row> <claimless row> <row>...): runs test.sh on the
# rows, the caller's CMAKE_BUILD_PARALLEL_LEVEL being build_level (unset:
# none), and sets `status` and `ran` (each workflow asked for, in order, with
# the CTEST_PARALLEL_LEVEL and CMAKE_BUILD_PARALLEL_LEVEL it saw).
set(build_level 5)
function(run_test_script failing claimless)
    set(log ${WORK_DIR}/workflows-${failing}-${claimless}.log)
    file(REMOVE ${log})
    set(given_build_level CMAKE_BUILD_PARALLEL_LEVEL=${build_level})
    if(build_level STREQUAL "unset")
        set(given_build_level --unset=CMAKE_BUILD_PARALLEL_LEVEL)
    endif()
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env "PATH=${WORK_DIR}/bin:$ENV{PATH}" ZORV_WORKFLOW_LOG=${log}
                ${given_build_level}
                ZORV_FAILING_ROW=${failing} ZORV_CLAIMLESS_ROW=${claimless} CTEST_PARALLEL_LEVEL=3
                ${BASH} ${repository}/scripts/test.sh ${ARGN}
        RESULT_VARIABLE script_status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(workflows "")
    if(EXISTS ${log})
        file(STRINGS ${log} workflows)
    endif()
    set(status ${script_status} PARENT_SCOPE)
    set(ran "${workflows}" PARENT_SCOPE)
    set(said "${out}${err}" PARENT_SCOPE)
endfunction()

set(rows gcc-debug gcc-release static)
run_test_script(none none ${rows})
if(NOT status EQUAL 0 OR NOT ran STREQUAL "gcc-debug 3 5;gcc-release 3 5;static 3 5")
    message(FATAL_ERROR "test.sh ${rows} ran '${ran}' (${status}), each with the caller's "
                        "CTEST_PARALLEL_LEVEL of 3 and CMAKE_BUILD_PARALLEL_LEVEL of 5 "
                        "expected:\n${said}")
endif()
# A caller that gives no build level gets every core.
execute_process(COMMAND nproc OUTPUT_VARIABLE cores OUTPUT_STRIP_TRAILING_WHITESPACE)
set(build_level unset)
run_test_script(none none gcc-debug)
set(build_level 5)
if(NOT status EQUAL 0 OR NOT ran STREQUAL "gcc-debug 3 ${cores}")
    message(FATAL_ERROR "test.sh gcc-debug, given no CMAKE_BUILD_PARALLEL_LEVEL, ran '${ran}' "
                        "(${status}), not with every core (${cores}):\n${said}")
endif()
run_test_script(gcc-release none ${rows})
if(status EQUAL 0 OR NOT ran STREQUAL "gcc-debug 3 5;gcc-release 3 5")
    message(FATAL_ERROR "with gcc-release failing, test.sh ${rows} ran '${ran}' and ended with "
                        "${status}:\n${said}")
endif()
run_test_script(none gcc-release ${rows})
if(status EQUAL 0 OR NOT ran STREQUAL "gcc-debug 3 5;gcc-release 3 5"
   OR NOT said MATCHES "row gcc-release: its preset claims nothing")
    message(FATAL_ERROR "with gcc-release claiming nothing, test.sh ${rows} ran '${ran}' and "
                        "ended with ${status}:\n${said}")
endif()

# Without arguments it runs every row, as the workflow presets list them,
# and fails where the matrix gives none: install-deps.sh stands in here,
# giving the rows it is given and installing nothing.
file(READ ${SOURCE_DIR}/CMakePresets.json presets)
string(JSON workflow_count LENGTH "${presets}" workflowPresets)
set(every_row "")
math(EXPR last "${workflow_count} - 1")
# A row whose toolchain file lies in the build tree builds with an SDK,
# which test.sh lays out first, there.
foreach(index RANGE ${last})
    string(JSON name GET "${presets}" workflowPresets ${index} name)
    string(JSON configure_count LENGTH "${presets}" configurePresets)
    math(EXPR configure_last "${configure_count} - 1")
    set(toolchain "")
    foreach(configure_index RANGE ${configure_last})
        string(JSON configure_name GET "${presets}" configurePresets ${configure_index} name)
        if(configure_name STREQUAL name)
            string(JSON toolchain ERROR_VARIABLE none GET "${presets}" configurePresets
                   ${configure_index} toolchainFile)
        endif()
    endforeach()
    if(toolchain MATCHES "^\\$[{]sourceDir[}]/(build/.*)/[^/]*$")
        list(APPEND every_row "sdk ${CMAKE_MATCH_1}")
        set(sdk_row ${name})
        set(sdk_dir ${CMAKE_MATCH_1})
        # An SDK with an environment script: sourced before the workflow.
        execute_process(COMMAND ${PYTHON3} ${SOURCE_DIR}/tests/rows/matrix.py sdk-environment
                                ${name}
                        OUTPUT_VARIABLE environment OUTPUT_STRIP_TRAILING_WHITESPACE
                        RESULT_VARIABLE environment_status)
        if(NOT environment_status EQUAL 0)
            message(FATAL_ERROR "matrix.py sdk-environment ${name} failed (${environment_status})")
        endif()
        if(environment)
            list(APPEND every_row "sourced ${sdk_dir}")
            set(sourced_row ${name})
        endif()
    endif()
    list(APPEND every_row "${name} 3 5")
endforeach()
if(NOT sourced_row)
    message(FATAL_ERROR "no preset of ${SOURCE_DIR}/CMakePresets.json builds with an SDK whose "
                        "environment script test.sh sources, so that step is not checked")
endif()
if(NOT sdk_row)
    message(FATAL_ERROR "no preset of ${SOURCE_DIR}/CMakePresets.json builds with an SDK laid "
                        "out in the build tree, so the SDK's step is not checked")
endif()
file(RENAME ${repository}/scripts/install-deps.sh ${WORK_DIR}/install-deps.sh.real)
foreach(listed IN ITEMS "ROWS" "")
    string(REPLACE "ROWS" "$(python3 tests/rows/matrix.py rows)" given "${listed}")
    string(CONFIGURE [=[#!/bin/sh
case "$1" in
    rows) echo "@given@" ;;
    cmake4-command) echo "@WORK_DIR@/bin/cmake" ;;
esac
]=] stand_in @ONLY)
    file(WRITE ${repository}/scripts/install-deps.sh "${stand_in}")
    file(CHMOD ${repository}/scripts/install-deps.sh
         PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    run_test_script(none none)
    if(listed AND (NOT status EQUAL 0 OR NOT ran STREQUAL "${every_row}"))
        message(FATAL_ERROR "test.sh without arguments ran '${ran}' (${status}), not every row of "
                            "the workflow presets: ${every_row}
${said}")
    elseif(NOT listed AND (status EQUAL 0 OR ran OR NOT said MATCHES "no row to run"))
        message(FATAL_ERROR "test.sh, given no row by the matrix, ran '${ran}' and ended with "
                            "${status}:
${said}")
    endif()
endforeach()
# An SDK that cannot be laid out stops its row before it configures.
run_test_script(sdk none ${sdk_row} gcc-debug)
if(status EQUAL 0 OR NOT ran STREQUAL "sdk ${sdk_dir}")
    message(FATAL_ERROR "with the SDK failing, test.sh ${sdk_row} gcc-debug ran '${ran}' and "
                        "ended with ${status}:\n${said}")
endif()
file(RENAME ${WORK_DIR}/install-deps.sh.real ${repository}/scripts/install-deps.sh)
file(REMOVE_RECURSE ${repository}/build)

# The paths row tests the working tree as it stands: a tracked file deleted
# and not staged is not copied, and a new one is.
foreach(git_command IN ITEMS "init;-q" "add;." "-c;user.name=t;-c;user.email=t@t;commit;-q;-m;t")
    execute_process(COMMAND ${GIT} ${git_command} WORKING_DIRECTORY ${repository}
                    RESULT_VARIABLE git_status OUTPUT_QUIET ERROR_VARIABLE git_error)
    if(NOT git_status EQUAL 0)
        message(FATAL_ERROR "git ${git_command} in ${repository}: ${git_error}")
    endif()
endforeach()
file(WRITE ${repository}/tracked.txt "to be deleted\n")
execute_process(COMMAND ${GIT} add tracked.txt WORKING_DIRECTORY ${repository})
execute_process(COMMAND ${GIT} -c user.name=t -c user.email=t@t commit -q -m tracked
                WORKING_DIRECTORY ${repository})
file(REMOVE ${repository}/tracked.txt)
file(WRITE ${repository}/untracked.txt "new\n")
run_test_script(none none paths)
# The one copy test.sh made, wherever it named it.
file(GLOB copy LIST_DIRECTORIES true "${repository}/build/paths-checkout/*")
list(LENGTH copy copies)
if(NOT copies EQUAL 1)
    message(FATAL_ERROR "test.sh paths made ${copies} copies of the checkout: ${copy}")
endif()
if(NOT status EQUAL 0 OR NOT ran STREQUAL "paths 3 5" OR EXISTS "${copy}/tracked.txt"
   OR NOT EXISTS "${copy}/untracked.txt" OR NOT EXISTS "${copy}/scripts/test.sh")
    message(FATAL_ERROR "test.sh paths, with a tracked file deleted and a new one, ran '${ran}' "
                        "(${status}); the copy must hold the new file and the scripts, not the "
                        "deleted one:\n${said}")
endif()
message(STATUS "test.sh ran every row named, ${rows}, with the caller's CTEST_PARALLEL_LEVEL "
               "and CMAKE_BUILD_PARALLEL_LEVEL (every core where none is given), "
               "stopped at the one that failed, at one that claims nothing and at an SDK not "
               "laid out, ran all "
               "${workflow_count} rows without arguments and failed with none, and copied the "
               "working tree as it stands for paths")
