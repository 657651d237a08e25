# A cross build for a board needs no emulator, and builds; one that asks for
# tests without one stops at configure and says why (the two cases of
# cross_without_emulator/, where an emulator set to nothing stands for a
# machine without qemu-arm).
# Usage: cmake -DSOURCE_DIR=… -DWORK_DIR=… -DCACHE=… -DPYTHON=… -P this
cmake_policy(VERSION 3.14...3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../lib/steps.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
set(cases ${CMAKE_CURRENT_LIST_DIR}/cross_without_emulator)
foreach(case IN ITEMS builds-without-tests stops-with-tests)
    run(${PYTHON} ${SOURCE_DIR}/tests/lib/run_case.py ${cases}/${case} ${SOURCE_DIR}
        ${WORK_DIR}/${case} ${CMAKE_COMMAND} -C ${CACHE})
endforeach()
run(${CMAKE_COMMAND} --build ${WORK_DIR}/builds-without-tests/build)
message(STATUS "builds without an emulator; asking for tests without one stops configure")
