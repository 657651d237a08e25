# Usage: cmake -DSOURCE_DIR=… -DWORK_DIR=… -DCACHE=… -P this
file(REMOVE_RECURSE ${WORK_DIR})
# An emulator set to nothing stands for a machine without qemu-arm.
set(no_emulator -DCMAKE_CROSSCOMPILING_EMULATOR=)
execute_process(
    COMMAND ${CMAKE_COMMAND} -C ${CACHE} ${no_emulator} -DZORV_CPUINFO_BUILD_TESTS=OFF
            -S ${SOURCE_DIR} -B ${WORK_DIR}/plain
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "a cross build without an emulator does not configure:\n${out}\n${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/plain
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "a cross build without an emulator does not build:\n${out}\n${err}")
endif()
execute_process(
    COMMAND ${CMAKE_COMMAND} -C ${CACHE} ${no_emulator} -DZORV_CPUINFO_BUILD_TESTS=ON
            -S ${SOURCE_DIR} -B ${WORK_DIR}/with-tests
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0 OR NOT err MATCHES "no emulator for its tests")
    message(FATAL_ERROR "a cross build that asks for tests without an emulator did not stop "
                        "with the reason (${status}):\n${err}")
endif()
message(STATUS "builds without an emulator; asking for tests without one stops configure")
