# What the header's attributes make the compiler say to a caller: the correct
# caller compiles, and the misuse named by MISUSE is an error.
#   MISUSE: dealloc (release with fclose, -Werror=mismatched-dealloc) or
#           dropped (drop the result, -Werror=unused-result)
# Usage: cmake -DCOMPILER=… -DFLAGS=a;b -DINCLUDE_DIR=… -DSOURCE=… -DMISUSE=… -P this
if(MISUSE STREQUAL "dealloc")
    set(warning mismatched-dealloc)
    set(misuse "-DRELEASE(pointer)=fclose((FILE *)(void *)pointer)")
elseif(MISUSE STREQUAL "dropped")
    set(warning unused-result)
    set(misuse -DDROP_DESCRIPTION)
else()
    message(FATAL_ERROR "MISUSE must be dealloc or dropped, not '${MISUSE}'")
endif()

function(compile result_variable)
    execute_process(
        COMMAND ${COMPILER} ${FLAGS} -Wall -Werror=${warning} -I${INCLUDE_DIR} ${ARGN}
                -c ${SOURCE} -o ${CMAKE_CURRENT_BINARY_DIR}/caller_${MISUSE}.o
        RESULT_VARIABLE status ERROR_VARIABLE errors)
    set(${result_variable} ${status} PARENT_SCOPE)
    set(errors "${errors}" PARENT_SCOPE)
endfunction()

compile(correct)
if(NOT correct EQUAL 0)
    message(FATAL_ERROR "the correct caller does not compile:\n${errors}")
endif()
compile(misused ${misuse})
if(misused EQUAL 0 OR NOT errors MATCHES "${warning}")
    message(FATAL_ERROR "the caller that misuses the description (${misuse}) is not stopped "
                        "by -Werror=${warning}:\n${errors}")
endif()
message(STATUS "the correct caller compiles; ${misuse} is stopped by -Werror=${warning}")
