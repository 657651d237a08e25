# What the header's declarations give a caller's compiler: the correct
# caller compiles, and the case named by PROMISE is held.
#   dealloc: releasing the description with fclose is an error under
#            -Werror=mismatched-dealloc
#   dropped: dropping the description is an error under -Werror=unused-result
#   hidden:  the caller refers to both operations as hidden symbols, and as
#            protected ones where the build defines ZORV_INTERNAL so first
# Usage: cmake -DCOMPILER=… -DFLAGS=a;b -DINCLUDE_DIR=… -DSOURCE=… -DPROMISE=…
#              -DOBJECT=… -DPYTHON=… -P this
cmake_policy(VERSION 3.14...3.25)
set(object ${OBJECT})
if(PROMISE STREQUAL "dealloc")
    set(warning -Werror=mismatched-dealloc)
    set(misuse "-DRELEASE(pointer)=fclose((FILE *)(void *)pointer)")
elseif(PROMISE STREQUAL "dropped")
    set(warning -Werror=unused-result)
    set(misuse -DDROP_DESCRIPTION)
elseif(PROMISE STREQUAL "hidden")
    include(${CMAKE_CURRENT_LIST_DIR}/../lib/built.cmake)
    set(warning "")
    set(misuse "-DZORV_INTERNAL=__attribute__((__visibility__(\"protected\")))")
else()
    message(FATAL_ERROR "PROMISE must be dealloc, dropped or hidden, not '${PROMISE}'")
endif()

function(compile result_variable)
    execute_process(
        COMMAND ${COMPILER} ${FLAGS} -Wall ${warning} -I${INCLUDE_DIR} ${ARGN} -c ${SOURCE} -o ${object}
        RESULT_VARIABLE status ERROR_VARIABLE errors)
    set(${result_variable} ${status} PARENT_SCOPE)
    set(errors "${errors}" PARENT_SCOPE)
endfunction()

# Fails unless the caller's object refers to both operations with <visibility>.
function(require_references visibility)
    zorv_built(table symbols ${object})
    set(references "")
    foreach(symbol IN LISTS table)
        zorv_symbol_fields("${symbol}" symbol)
        if(symbol_SECTION STREQUAL "UND" AND symbol_BINDING STREQUAL "GLOBAL")
            list(APPEND references "${symbol_NAME} ${symbol_VISIBILITY}")
        endif()
    endforeach()
    foreach(operation IN ITEMS _zorv_get_cpu_features _zorv_get_cpu_string)
        if(NOT "${operation} ${visibility}" IN_LIST references)
            string(REPLACE ";" "\n" table "${table}")
            message(FATAL_ERROR "the caller does not refer to ${operation} as ${visibility}:\n${table}")
        endif()
    endforeach()
endfunction()

compile(correct)
if(NOT correct EQUAL 0)
    message(FATAL_ERROR "the correct caller does not compile:\n${errors}")
endif()
if(PROMISE STREQUAL "hidden")
    require_references(HIDDEN)
    compile(defined_first ${misuse})
    if(NOT defined_first EQUAL 0)
        message(FATAL_ERROR "the caller does not compile with ${misuse}:\n${errors}")
    endif()
    require_references(PROTECTED)
    message(STATUS "the caller refers to the operations as hidden, and as ${misuse} says")
    return()
endif()
compile(misused ${misuse})
string(REPLACE "-Werror=" "" warning_name "${warning}")
if(misused EQUAL 0 OR NOT errors MATCHES "${warning_name}")
    message(FATAL_ERROR "the caller that misuses the description (${misuse}) is not stopped "
                        "by ${warning}:\n${errors}")
endif()
message(STATUS "the correct caller compiles; ${misuse} is stopped by ${warning}")
