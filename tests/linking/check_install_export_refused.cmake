# ZORV_CPUINFO_INSTALL_EXPORT, set to any value, stops a parent's configure with the
# message that says what to link instead and how to remove it; removed as it
# says, the same build directory configures.
# Usage: cmake -DSOURCE_DIR=… -DWORK_DIR=… -DCACHE=… -P this
include(${CMAKE_CURRENT_LIST_DIR}/../lib/steps.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
# Any value, off and empty among them: a parent that sets it at all expects
# it to do something.
foreach(value IN ITEMS ON OFF "")
    set(build ${WORK_DIR}/value-${value})
    execute_process(
        COMMAND ${CMAKE_COMMAND} -C ${CACHE} -DZORV_CPUINFO_INSTALL_EXPORT=${value}
                -DZORV_CPUINFO_SOURCE_DIR=${SOURCE_DIR} -S ${SOURCE_DIR}/tests/linking/parent
                -B ${build}
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(REGEX REPLACE "\n *" " " said "${err}")
    if(status EQUAL 0 OR NOT said MATCHES "ZORV_CPUINFO_INSTALL_EXPORT is no longer used"
       OR NOT said MATCHES "cmake -U ZORV_CPUINFO_INSTALL_EXPORT <build dir>")
        message(FATAL_ERROR "ZORV_CPUINFO_INSTALL_EXPORT='${value}' did not stop configure with "
                            "its message (${status}):\n${out}\n${err}")
    endif()
    run(${CMAKE_COMMAND} -U ZORV_CPUINFO_INSTALL_EXPORT ${build})
endforeach()
message(STATUS "stopped with its message for ON, OFF and empty, and configures once removed as it says")
