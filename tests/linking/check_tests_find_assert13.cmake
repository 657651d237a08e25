# The tests learn what the C library has on their own, apart from the
# module's decision (the cases of tests_find_assert13/): the module's own
# build, told nothing, says nothing on standard error and passes its symbol
# check; given the wrong decision (wrongly-on where the C library has none,
# wrongly-off where it has one), configure says so in one line with the
# settings to use, and the same check goes red; the setting holds on the
# next configure; and the tests, told what the line says, follow it.
# Usage: cmake -DSOURCE_DIR=… -DWORK_DIR=… -DCACHE=… -DSTAND_IN_ASSERT13=0|1 -DPYTHON=… -P this
cmake_policy(VERSION 3.14...3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../lib/steps.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
set(check module_defines_only_hidden_symbols)

# configure_and_check(<case>): configures the module's build with its tests
# as the case says, builds the module and runs the symbol check; leaves the
# check's status and output in `status` and `out`.
function(configure_and_check case)
    run(${PYTHON} ${SOURCE_DIR}/tests/lib/run_case.py ${CMAKE_CURRENT_LIST_DIR}/tests_find_assert13/${case}
        ${SOURCE_DIR} ${WORK_DIR}/${case} ${CMAKE_COMMAND} -C ${CACHE})
    run(${CMAKE_COMMAND} --build ${WORK_DIR}/${case}/build --target zorv_cpuinfo)
    execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${WORK_DIR}/${case}/build
                            -R "^${check}$" --output-on-failure
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(status "${status}" PARENT_SCOPE)
    set(out "${out}${err}" PARENT_SCOPE)
endfunction()

# Told nothing: the tests agree with the module, and its check passes.
configure_and_check(told-nothing)
if(NOT status EQUAL 0 OR NOT out MATCHES "1 tests passed|100% tests passed")
    message(FATAL_ERROR "told nothing, ${check} does not pass (${status}):\n${out}")
endif()

# The wrong decision, forced: said in one line, and the check goes red.
if(STAND_IN_ASSERT13)
    set(wrong wrongly-on)
else()
    set(wrong wrongly-off)
endif()
configure_and_check(${wrong})
file(STRINGS ${WORK_DIR}/${wrong}/stderr.txt said)
list(LENGTH said lines)
if(NOT lines EQUAL 1)
    message(FATAL_ERROR "${wrong}: configure said it in ${lines} lines, not one: ${said}")
endif()
if(status EQUAL 0 OR NOT out MATCHES "the module defines __assert13")
    message(FATAL_ERROR "${wrong}: ${check} did not fail on it (${status}):\n${out}")
endif()

# The user's setting holds on the next configure, which says so again.
set(runner ${PYTHON} ${SOURCE_DIR}/tests/lib/run_case.py)
run(${runner} ${CMAKE_CURRENT_LIST_DIR}/tests_find_assert13/${wrong}-held ${SOURCE_DIR}
    ${WORK_DIR}/${wrong}-held ${CMAKE_COMMAND} -C ${CACHE})

# Told as the line says to tell the tests, they follow it against their own
# finding: configure says nothing, and the check passes.
configure_and_check(${wrong}-tests-told)
if(NOT status EQUAL 0 OR NOT out MATCHES "1 tests passed|100% tests passed")
    message(FATAL_ERROR "${wrong}-tests-told: ${check} does not pass (${status}):\n${out}")
endif()
message(STATUS "told nothing, the tests agree with the module; ${wrong}, they say so and go red, "
               "and say so again on the next configure; told as the line says, they follow it")
