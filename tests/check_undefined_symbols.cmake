# The module needs nothing beyond what it may: every symbol its objects leave
# undefined matches ALLOWED, so no C++ runtime or other library creeps in.
# Usage: cmake -DREADELF=… -DFILES=a;b -DALLOWED=regex-alternatives -P this
include(${CMAKE_CURRENT_LIST_DIR}/read_elf.cmake)
foreach(file IN LISTS FILES)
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
endforeach()
