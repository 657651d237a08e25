# The module needs nothing beyond what it may: every symbol its code leaves
# undefined matches ALLOWED, so no C++ runtime or other library creeps in;
# and malloc is among them, or the symbols were not read at all.
# Usage: cmake -DREADELF=… -DFILES=a;b -DLINK_COMMAND_FILE=… -DWORK_DIR=…
#              -DALLOWED=regex-alternatives -P this
include(${CMAKE_CURRENT_LIST_DIR}/module_code.cmake)
zorv_module_code(files)
set(all_needed "")
foreach(file IN LISTS files)
    zorv_read_elf(${file} --syms rows)
    set(needed "")
    foreach(row IN LISTS rows)
        # Num: Value Size Type Bind Vis Ndx Name
        if(row MATCHES " UND ([^ ]+)$")
            set(symbol ${CMAKE_MATCH_1})
            if(NOT symbol MATCHES "^(${ALLOWED})(@.*)?$")
                message(FATAL_ERROR "${file} needs ${symbol}, which the module may not use:\n${row}")
            endif()
            list(APPEND needed ${symbol})
        endif()
    endforeach()
    message(STATUS "${file} needs: ${needed}")
    list(APPEND all_needed ${needed})
endforeach()
list(FIND all_needed malloc malloc_index)
if(malloc_index EQUAL -1)
    message(FATAL_ERROR "no object of the module needs malloc, so its symbols were not seen: ${files}")
endif()
