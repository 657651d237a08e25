# Shared by the checks that read ctest's own listing of this build's tests:
# zorv_ctest_listing(<var> [ctest option]...) sets <var> to the JSON that
# `ctest --show-only=json-v1` prints for BUILD_DIR, in the configuration
# CONFIG where one is given (a multi-config build lists no tests without it),
# and fails the check when ctest cannot list them. Reads CTEST, BUILD_DIR and
# CONFIG.
function(zorv_ctest_listing listing_variable)
    set(configuration "")
    if(CONFIG)
        set(configuration -C ${CONFIG})
    endif()
    execute_process(COMMAND ${CTEST} --show-only=json-v1 --test-dir ${BUILD_DIR} ${configuration} ${ARGN}
        OUTPUT_VARIABLE listing RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "ctest cannot list the tests of ${BUILD_DIR}:\n${errors}")
    endif()
    set(${listing_variable} "${listing}" PARENT_SCOPE)
endfunction()
