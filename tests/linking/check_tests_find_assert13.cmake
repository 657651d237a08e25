# The tests learn what the C library has on their own, apart from the
# module's decision: the module's own build, told nothing, says nothing of it
# and passes its symbol check; given the wrong decision, configure says so in
# one line with the settings to use, and the same check goes red.
# Usage: cmake -DSOURCE_DIR=… -DWORK_DIR=… -DCACHE=… -DSTAND_IN_ASSERT13=0|1 -P this
include(${CMAKE_CURRENT_LIST_DIR}/../lib/steps.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
set(check module_defines_only_hidden_symbols)

# configure_and_check(<build dir> <options>...): configures the module's
# build with its tests, afresh, builds the module and runs the symbol check; leaves what configure
# said in `said`, and the check's status and output in `status` and `out`.
function(configure_and_check build)
    # What configure says to the user, on either stream.
    execute_process(COMMAND ${CMAKE_COMMAND} -C ${CACHE} -DZORV_CPUINFO_BUILD_EXAMPLES=OFF ${ARGN}
                            -S ${SOURCE_DIR} -B ${build}
                    RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "configure failed (${status}):\n${said}")
    endif()
    set(said "${said}" PARENT_SCOPE)
    run(${CMAKE_COMMAND} --build ${build} --target zorv_cpuinfo)
    execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${build} -R "^${check}$"
                            --output-on-failure
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(status "${status}" PARENT_SCOPE)
    set(out "${out}${err}" PARENT_SCOPE)
endfunction()

# Told nothing: the tests agree with the module, and its check passes.
configure_and_check(${WORK_DIR}/told-nothing)
if(said MATCHES "cpuinfo tests:")
    message(FATAL_ERROR "told nothing, configure says the tests disagree:\n${said}")
endif()
if(NOT status EQUAL 0 OR NOT out MATCHES "1 tests passed|100% tests passed")
    message(FATAL_ERROR "told nothing, ${check} does not pass (${status}):\n${out}")
endif()

# The wrong decision, forced: said in one line, and the check goes red.
if(STAND_IN_ASSERT13)
    set(wrong ON)
    set(tests_have OFF)
else()
    set(wrong OFF)
    set(tests_have ON)
endif()
configure_and_check(${WORK_DIR}/wrong-decision -DZORV_HAVE_ASSERT13=${wrong})
set(line "cpuinfo tests: __assert13 in the C library: ${tests_have} \\(as the tests' own check "
         "finds\\), ${wrong} by the module's decision, so the tests that read it will fail: set "
         "-DZORV_HAVE_ASSERT13=${tests_have} if the module is wrong, "
         "-DZORV_TEST_C_LIBRARY_HAS_ASSERT13=${wrong} if the tests are\n")
string(CONCAT line ${line})
if(NOT said MATCHES "(^|\n)${line}")
    message(FATAL_ERROR "with ZORV_HAVE_ASSERT13=${wrong}, configure did not say in one line "
                        "that the tests disagree:\n${said}")
endif()
if(status EQUAL 0 OR NOT out MATCHES "the module defines __assert13")
    message(FATAL_ERROR "with ZORV_HAVE_ASSERT13=${wrong}, ${check} did not fail on it "
                        "(${status}):\n${out}")
endif()
message(STATUS "the tests find __assert13: ${tests_have}, and a wrong decision turns them red")
