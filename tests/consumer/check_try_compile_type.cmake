# The configure-time decision on __assert13 links a real program whatever
# CMAKE_TRY_COMPILE_TARGET_TYPE says: configured with the archive-only type, a
# shared parent (linked with -z defs) still builds, and the decision matches
# the row's. Usage: cmake -DSOURCE_DIR=… -DWORK_DIR=… -DCACHE=… -DEXPECTED=… -P this
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(
    COMMAND ${CMAKE_COMMAND} -C ${CACHE} -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY
            -DBUILD_SHARED_LIBS=ON -DZORV_CPUINFO_SOURCE_DIR=${SOURCE_DIR}
            -S ${SOURCE_DIR}/tests/consumer/parent -B ${WORK_DIR}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "configure failed:\n${out}\n${err}")
endif()
file(STRINGS ${WORK_DIR}/CMakeCache.txt decision REGEX "^ZORV_HAVE_ASSERT13:")
string(REGEX REPLACE "^[^=]*=" "" decision "${decision}")
if(NOT "${decision}" STREQUAL "${EXPECTED}")
    message(FATAL_ERROR "with the archive-only try-compile type, __assert13 found: '${decision}', "
                        "where this build found: '${EXPECTED}'")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the shared parent does not link:\n${out}\n${err}")
endif()
message(STATUS "__assert13 found: '${decision}', as in this build; the shared parent links")
