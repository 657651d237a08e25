# A C library that links the module without choosing a linker language is told
# what to add when it configures, instead of meeting CMake's internal error
# at generate time and a build that links nothing.
# Usage: cmake -DSOURCE_DIR=… -DWORK_DIR=… -DCACHE=… -P this
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(
    COMMAND ${CMAKE_COMMAND} -C ${CACHE} -DZORV_C_LINKER_LANGUAGE=OFF
            -DZORV_CPUINFO_SOURCE_DIR=${SOURCE_DIR} -S ${SOURCE_DIR}/tests/consumer/c_parent
            -B ${WORK_DIR}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0 OR NOT err MATCHES "zorv_c link\\(s\\) zorv::cpuinfo.*LINKER_LANGUAGE C")
    message(FATAL_ERROR "a C parent without a linker language was not told at configure "
                        "(${status}):\n${out}\n${err}")
endif()
if(err MATCHES "CMAKE_CXX_CREATE_")
    message(FATAL_ERROR "CMake's internal error still shows:\n${err}")
endif()
message(STATUS "told at configure:\n${err}")
