# What the header's attributes let a caller's optimiser conclude, seen in the
# caller's object (caller_relies_on_attributes.c): a call the attribute makes
# dead is gone, while the same call against a declaration without it stays.
# Usage: cmake -DCOMPILER=… -DFLAGS=a;b -DINCLUDE_DIR=… -DSOURCE=… -DOBJECT=…
#              -DPYTHON=… -P this
cmake_policy(VERSION 3.14...3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../lib/built.cmake)
execute_process(
    COMMAND ${COMPILER} ${FLAGS} -O2 -fno-lto -I${INCLUDE_DIR} -c ${SOURCE} -o ${OBJECT}
    RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the caller does not compile:\n${errors}")
endif()
zorv_built(symbols symbols ${OBJECT})
zorv_split_names("${symbols}" defined undefined)
string(REPLACE ";" "\n" table "${symbols}")
# refers_to(<text> <variable>): whether an undefined name holds <text> (a C++
# caller's names are mangled around it).
function(refers_to text variable)
    set(${variable} FALSE PARENT_SCOPE)
    foreach(name IN LISTS undefined)
        string(FIND "${name}" "${text}" at)
        if(NOT at EQUAL -1)
            set(${variable} TRUE PARENT_SCOPE)
        endif()
    endforeach()
endfunction()
# attribute | the call it makes dead
foreach(case IN ITEMS "__malloc__|after_fresh_store" "__noreturn__|after_failed_check")
    string(REGEX REPLACE "\\|.*" "" attribute "${case}")
    string(REGEX REPLACE ".*\\|" "" call "${case}")
    refers_to(zorv_control_kept_${call} control_kept)
    refers_to(zorv_kept_${call} kept)
    if(NOT control_kept)
        message(FATAL_ERROR "the control kept no call ${call}, so the check sees nothing:\n${table}")
    endif()
    if(kept)
        message(FATAL_ERROR "${attribute} did not let the optimiser drop the call ${call}:\n${table}")
    endif()
    message(STATUS "${attribute}: the call ${call} is dead, and kept without the attribute")
endforeach()
