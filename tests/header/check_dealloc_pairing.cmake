# Usage: cmake -DCOMPILER=… -DINCLUDE_DIR=… -DSOURCE=… -P this
function(compile release result_variable)
    execute_process(
        COMMAND ${COMPILER} -std=c11 -Wall -Werror=mismatched-dealloc -I${INCLUDE_DIR}
                "-DRELEASE(pointer)=${release}" -c ${SOURCE} -o ${CMAKE_CURRENT_BINARY_DIR}/pairing.o
        RESULT_VARIABLE status ERROR_VARIABLE errors)
    set(${result_variable} ${status} PARENT_SCOPE)
    set(errors "${errors}" PARENT_SCOPE)
endfunction()

compile("free(pointer)" with_free)
if(NOT with_free EQUAL 0)
    message(FATAL_ERROR "releasing the description with free does not compile:\n${errors}")
endif()
compile("fclose((FILE *)(void *)pointer)" with_fclose)
if(with_fclose EQUAL 0 OR NOT errors MATCHES "mismatched-dealloc")
    message(FATAL_ERROR "handing the description to fclose is not caught as a mismatched "
                        "deallocation:\n${errors}")
endif()
message(STATUS "free pairs with the description; fclose is rejected")
