# The configure-time decision on __assert13 links a real program whatever
# CMAKE_TRY_COMPILE_TARGET_TYPE says: configured with the archive-only type, a
# shared parent (linked with -z defs) still builds, and the decision matches
# the row's (STAND_IN_ASSERT13: 1 where the row supplies the stand-in). Configure
# says which routine the module uses, and records no failure for it.
# Usage: cmake -DSOURCE_DIR=… -DWORK_DIR=… -DCACHE=… -DSTAND_IN_ASSERT13=0|1 -P this
include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} -C ${CACHE} -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY
    -DBUILD_SHARED_LIBS=ON -DZORV_CPUINFO_SOURCE_DIR=${SOURCE_DIR}
    -S ${SOURCE_DIR}/tests/consumer/parent -B ${WORK_DIR})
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
if(NOT run_output MATCHES "-- ${said}\n")
    message(FATAL_ERROR "configure did not say \"${said}\":\n${run_output}")
endif()
literal_glob(work_glob ${WORK_DIR})
file(GLOB error_logs ${work_glob}/CMakeFiles/CMakeError.log)
foreach(error_log IN LISTS error_logs)
    file(READ ${error_log} errors)
    if(errors MATCHES "ASSERT13|assert13")
        message(FATAL_ERROR "the decision is logged as an error in ${error_log}:\n${errors}")
    endif()
endforeach()
run(${CMAKE_COMMAND} --build ${WORK_DIR})
message(STATUS "__assert13 found: '${decision}', as in this build; the shared parent links")
