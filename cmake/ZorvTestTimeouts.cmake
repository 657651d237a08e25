# A hang fails one test instead of holding the row: every test of a directory
# that has no timeout of its own gets one, scaled for the slow launchers.
# zorv_set_test_timeouts(<seconds>) at the end of each directory that adds
# tests (a test's properties can be set only where it was added).
set(zorv_test_time_scale 1)
if(ZORV_TEST_WRAPPER)
    set(zorv_test_time_scale 5)  # valgrind
elseif(CMAKE_CROSSCOMPILING_EMULATOR)
    set(zorv_test_time_scale 4)  # qemu-arm
endif()

function(zorv_set_test_timeouts seconds)
    math(EXPR seconds "${seconds} * ${zorv_test_time_scale}")
    get_directory_property(tests TESTS)
    foreach(test IN LISTS tests)
        get_test_property(${test} TIMEOUT timeout)
        if(NOT timeout)
            set_tests_properties(${test} PROPERTIES TIMEOUT ${seconds})
        endif()
    endforeach()
endfunction()
