# A shared library that links the module exports its entry and none of the
# module's symbols: no symbol that the module's objects define (FILES, read
# as zorv_module_code reads them) is defined in its dynamic symbol table, but
# for what a sanitizer's instrumentation adds in a sanitizer row.
# Usage: cmake -DREADELF=… -DFILE=… -DENTRY=… [-DSANITIZED=ON] -DFILES=a;b
#              -DLINK_COMMAND_FILE=… -DWORK_DIR=… -P this
include(${CMAKE_CURRENT_LIST_DIR}/module_code.cmake)
zorv_module_globals(globals)
set(module_names "")
foreach(global IN LISTS globals)
    string(REGEX REPLACE "\\|.*" "" name "${global}")
    list(APPEND module_names ${name})
endforeach()

zorv_read_elf(${FILE} --dyn-syms rows)
set(entry_found FALSE)
foreach(row IN LISTS rows)
    # Defined symbols only: an imported one (UND) is not exported by us.
    if(NOT row MATCHES ": +[0-9a-f]+ +[0-9a-fx]+ +[A-Z_]+ +[A-Z]+ +[A-Z]+ +([A-Z0-9]+) +([^ @]+)(@.*)?$"
       OR CMAKE_MATCH_1 STREQUAL "UND")
        continue()
    endif()
    set(name ${CMAKE_MATCH_2})
    if(name STREQUAL ENTRY)
        set(entry_found TRUE)
    endif()
    list(FIND module_names ${name} module_index)
    if(NOT module_index EQUAL -1)
        if(SANITIZED AND name MATCHES "${zorv_instrumentation_symbols}")
            message(STATUS "${FILE} exports ${name}, added by the sanitizer's instrumentation")
        else()
            message(FATAL_ERROR "${FILE} exports ${name}, which the module defines:\n${row}")
        endif()
    endif()
endforeach()
if(NOT entry_found)
    string(REPLACE ";" "\n" table "${rows}")
    message(FATAL_ERROR "${ENTRY} is missing from the dynamic symbols of ${FILE}:\n${table}")
endif()
list(JOIN module_names ", " module_names)
message(STATUS "${FILE} exports ${ENTRY} and none of the module's ${module_names}")
