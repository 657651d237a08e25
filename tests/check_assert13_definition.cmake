# Who defines __assert13 among the module's objects: exactly one of them, with
# hidden visibility, where the build supplies the stand-in; none where the C
# library has its own. Usage: cmake -DREADELF=… -DOWN=0|1 -DFILES=a;b -P this
set(definitions 0)
include(${CMAKE_CURRENT_LIST_DIR}/read_elf.cmake)
foreach(file IN LISTS FILES)
    zorv_read_elf(${file} --syms rows)
    foreach(row IN LISTS rows)
        # Num: Value Size Type Bind Vis Ndx Name
        if(row MATCHES " [A-Z]+ +[A-Z]+ +([A-Z]+) +([A-Z0-9]+) +__assert13$" AND NOT CMAKE_MATCH_2 STREQUAL "UND")
            math(EXPR definitions "${definitions} + 1")
            if(NOT CMAKE_MATCH_1 STREQUAL "HIDDEN")
                message(FATAL_ERROR "${file} defines __assert13 with ${CMAKE_MATCH_1} visibility:\n${row}")
            endif()
            message(STATUS "${file} defines __assert13: ${row}")
        endif()
    endforeach()
endforeach()
if(OWN AND NOT definitions EQUAL 1)
    message(FATAL_ERROR "the C library has no __assert13, and ${definitions} of the module's objects define it")
elseif(NOT OWN AND NOT definitions EQUAL 0)
    message(FATAL_ERROR "the C library has __assert13, and the module defines it too")
endif()
message(STATUS "__assert13 definitions in the module: ${definitions}, as expected")
