# ZORV_CPUINFO_INSTALL_EXPORT, set to any value (a case of refused_setting/
# each: ON, OFF, empty), stops a parent's configure with the message that
# says what to link instead and how to remove it; removed as it says, the
# same build directory configures.
# Usage: cmake -DSOURCE_DIR=… -DWORK_DIR=… -DCACHE=… -DPYTHON=… -P this
cmake_policy(VERSION 3.14...3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../lib/steps.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
# Any value, off and empty among them: a parent that sets it at all expects
# it to do something.
foreach(value IN ITEMS on off empty)
    run(${PYTHON} ${SOURCE_DIR}/tests/lib/run_case.py
        ${CMAKE_CURRENT_LIST_DIR}/refused_setting/${value} ${SOURCE_DIR} ${WORK_DIR}/${value}
        ${CMAKE_COMMAND} -C ${CACHE})
    run(${CMAKE_COMMAND} -U ZORV_CPUINFO_INSTALL_EXPORT ${WORK_DIR}/${value}/build)
endforeach()
message(STATUS "stopped with its message for ON, OFF and empty, and configures once removed as it says")
