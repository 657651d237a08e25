# Shared by the ELF checks: zorv_read_elf(<file> <readelf option> <rows var>)
# sets <rows var> to the lines readelf prints for the file, and fails the
# check when readelf cannot read it (as with an object of LTO bitcode).
function(zorv_read_elf file option rows_variable)
    execute_process(COMMAND ${READELF} ${option} --wide ${file}
        OUTPUT_VARIABLE table ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${READELF} cannot read ${file} as ELF (bitcode?):\n${errors}")
    endif()
    string(REPLACE "\n" ";" rows "${table}")
    set(${rows_variable} "${rows}" PARENT_SCOPE)
endfunction()
