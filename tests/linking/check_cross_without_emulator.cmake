# A cross build for a board needs no emulator; one that asks for tests
# without one stops at configure and says why.
# Usage: cmake -DSOURCE_DIR=… -DWORK_DIR=… -DCACHE=… -P this
include(${CMAKE_CURRENT_LIST_DIR}/../lib/steps.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
# An emulator set to nothing stands for a machine without qemu-arm.
set(no_emulator -DCMAKE_CROSSCOMPILING_EMULATOR=)
run(${CMAKE_COMMAND} -C ${CACHE} ${no_emulator} -DZORV_CPUINFO_BUILD_TESTS=OFF
    -S ${SOURCE_DIR} -B ${WORK_DIR}/plain)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/plain)
execute_process(
    COMMAND ${CMAKE_COMMAND} -C ${CACHE} ${no_emulator} -DZORV_CPUINFO_BUILD_TESTS=ON
            -S ${SOURCE_DIR} -B ${WORK_DIR}/with-tests
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0 OR NOT err MATCHES "no emulator for its tests")
    message(FATAL_ERROR "a cross build that asks for tests without an emulator did not stop "
                        "with the reason (${status}):\n${err}")
endif()
message(STATUS "builds without an emulator; asking for tests without one stops configure")
