# The configure-time decision on __assert13 links a real program whatever
# CMAKE_TRY_COMPILE_TARGET_TYPE says: configured with the archive-only type, a
# shared parent (linked with -z defs) still builds, and the decision matches
# the row's (STAND_IN_ASSERT13: 1 where the row supplies the stand-in). Configure
# says which routine the module uses, and what CMake logs of it is what the
# README says.
# Usage: cmake -DSOURCE_DIR=… -DWORK_DIR=… -DCACHE=… -DSTAND_IN_ASSERT13=0|1 -P this
include(${CMAKE_CURRENT_LIST_DIR}/../lib/steps.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} -C ${CACHE} -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY
    -DBUILD_SHARED_LIBS=ON -DZORV_CPUINFO_SOURCE_DIR=${SOURCE_DIR}
    -S ${SOURCE_DIR}/tests/linking/parent -B ${WORK_DIR})
file(STRINGS ${WORK_DIR}/CMakeCache.txt decision REGEX "^ZORV_HAVE_ASSERT13:")
if(NOT decision)
    message(FATAL_ERROR "the parent's cache holds no decision on __assert13")
endif()
string(REGEX REPLACE "^[^=]*=" "" decision "${decision}")
if(decision)
    set(stand_in 0)
else()
    set(stand_in 1)
endif()
if(NOT stand_in EQUAL STAND_IN_ASSERT13)
    message(FATAL_ERROR "with the archive-only try-compile type, __assert13 found: '${decision}', "
                        "so the stand-in: ${stand_in}, where this build's is: ${STAND_IN_ASSERT13}")
endif()
if(stand_in)
    set(said "cpuinfo: __assert13: the module's hidden stand-in, as the C library has none")
else()
    set(said "cpuinfo: __assert13: the C library's own")
endif()
string(FIND "${run_output}" "-- ${said}\n" said_at)
if(said_at EQUAL -1)
    message(FATAL_ERROR "configure did not say \"${said}\":\n${run_output}")
endif()
# What this CMake logs of the decision, in the log it writes: 3.26 and later
# record the link, with its result, as they do every check's; before, only
# CMakeOutput.log is written for a configure without errors, and
# CMakeError.log, where one is, says nothing of it.
if(CMAKE_VERSION VERSION_LESS 3.26)
    if(NOT EXISTS ${WORK_DIR}/CMakeFiles/CMakeOutput.log)
        message(FATAL_ERROR "CMake ${CMAKE_VERSION} wrote no CMakeFiles/CMakeOutput.log")
    endif()
    if(EXISTS ${WORK_DIR}/CMakeFiles/CMakeError.log)
        file(READ ${WORK_DIR}/CMakeFiles/CMakeError.log errors)
        if(errors MATCHES "ASSERT13|assert13")
            message(FATAL_ERROR "the decision is logged as an error in CMakeError.log:\n${errors}")
        endif()
    endif()
    set(logged "nothing, as CMake ${CMAKE_VERSION} logs no plain try_compile")
else()
    file(READ ${WORK_DIR}/CMakeFiles/CMakeConfigureLog.yaml log)
    string(FIND "${log}" "variable: \"ZORV_HAVE_ASSERT13\"" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "CMakeConfigureLog.yaml does not record the decision:\n${log}")
    endif()
    string(SUBSTRING "${log}" ${at} -1 entry)
    if(NOT entry MATCHES "\n +exitCode: ([0-9]+)\n")
        message(FATAL_ERROR "the decision's record gives no exit code:\n${entry}")
    endif()
    set(exit_code ${CMAKE_MATCH_1})
    if((stand_in AND exit_code EQUAL 0) OR (NOT stand_in AND NOT exit_code EQUAL 0))
        message(FATAL_ERROR "CMakeConfigureLog.yaml records the link with exit code "
                            "${exit_code}, where the decision is '${decision}'")
    endif()
    set(logged "the link in CMakeConfigureLog.yaml, exit code ${exit_code}")
endif()
run(${CMAKE_COMMAND} --build ${WORK_DIR})
message(STATUS "__assert13 found: '${decision}', as in this build; logged: ${logged}; the "
               "shared parent links")
