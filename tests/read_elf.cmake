# Shared by the ELF checks: zorv_read_elf(<file> <readelf option> <rows var>)
# sets <rows var> to the lines readelf prints for the file, and fails the
# check when readelf cannot read it (as with an object of LTO bitcode); and
# zorv_dynamic_symbols, below.
function(zorv_read_elf file option rows_variable)
    execute_process(COMMAND ${READELF} ${option} --wide ${file}
        OUTPUT_VARIABLE table ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${READELF} cannot read ${file} as ELF (bitcode?):\n${errors}")
    endif()
    string(REPLACE "\n" ";" rows "${table}")
    set(${rows_variable} "${rows}" PARENT_SCOPE)
endfunction()

# zorv_dynamic_symbols(<file> <defined var> <undefined var>) sets the two
# variables to the names that the dynamic symbol table of <file> defines
# (exports) and imports, without their versions.
function(zorv_dynamic_symbols file defined_variable undefined_variable)
    zorv_read_elf(${file} --dyn-syms rows)
    set(defined "")
    set(undefined "")
    foreach(row IN LISTS rows)
        if(NOT row MATCHES ": +[0-9a-f]+ +[0-9a-fx]+ +[A-Z_]+ +[A-Z]+ +[A-Z]+ +([A-Z0-9]+) +([^ @]+)(@.*)?$")
            continue()
        endif()
        if(CMAKE_MATCH_1 STREQUAL "UND")
            list(APPEND undefined ${CMAKE_MATCH_2})
        else()
            list(APPEND defined ${CMAKE_MATCH_2})
        endif()
    endforeach()
    set(${defined_variable} "${defined}" PARENT_SCOPE)
    set(${undefined_variable} "${undefined}" PARENT_SCOPE)
endfunction()
