# A shared library that links the module exports its entry and none of the
# module's symbols: no symbol that the module's objects define (FILES, read
# as built.py reads the module's code) is defined in its dynamic symbol table, but
# for what a sanitizer's instrumentation adds in a sanitizer row.
# Usage: cmake -DPYTHON=… -DFILE=… -DENTRY=… [-DSANITIZED=ON] -DFILES=a;b
#              -DLINK_COMMAND_FILE=… -DWORK_DIR=… -P this
cmake_policy(VERSION 3.14...3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../lib/built.cmake)
zorv_module_names(module_names module_undefined)
zorv_instrumentation_pattern(instrumentation)
zorv_dynamic_symbols(${FILE} exported imported)
foreach(name IN LISTS exported)
    if(NOT name IN_LIST module_names)
        continue()
    endif()
    if(SANITIZED AND name MATCHES "${instrumentation}")
        message(STATUS "${FILE} exports ${name}, added by the sanitizer's instrumentation")
    else()
        message(FATAL_ERROR "${FILE} exports ${name}, which the module defines")
    endif()
endforeach()
if(NOT ENTRY IN_LIST exported)
    message(FATAL_ERROR "${ENTRY} is missing from the dynamic symbols of ${FILE}: ${exported}")
endif()
list(JOIN module_names ", " module_names)
message(STATUS "${FILE} exports ${ENTRY} and none of the module's ${module_names}")
