# zorv_built(<variable> <question> <argument>...): built.py's answer, one
# list item per line, asked with PYTHON, the interpreter configure pinned
# (one that has the modules the reader imports); the check fails, saying
# why, where what was built cannot be read so. The one reader of what was
# built: no check parses a tool's output itself.
cmake_policy(VERSION 3.14...3.25)
set(zorv_built_reader ${CMAKE_CURRENT_LIST_DIR}/built.py)
function(zorv_built variable)
    if(NOT PYTHON)
        message(FATAL_ERROR "built.cmake reads what was built with python3: give the interpreter "
                            "configure found as -DPYTHON=")
    endif()
    execute_process(COMMAND ${PYTHON} ${zorv_built_reader} ${ARGN}
                    OUTPUT_VARIABLE answer ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        string(REPLACE ";" " " asked "${ARGN}")
        message(FATAL_ERROR "cannot read what was built (${asked}):\n${errors}")
    endif()
    string(REGEX REPLACE "\n$" "" answer "${answer}")
    string(REPLACE "\n" ";" answer "${answer}")
    set(${variable} "${answer}" PARENT_SCOPE)
endfunction()

# zorv_symbol_fields(<symbol> <prefix>): a line of symbols' answer as
# <prefix>_NAME, _BINDING, _VISIBILITY, _SECTION and _TYPE.
macro(zorv_symbol_fields symbol prefix)
    string(REPLACE " " ";" zorv_fields "${symbol}")
    list(GET zorv_fields 0 ${prefix}_NAME)
    list(GET zorv_fields 1 ${prefix}_BINDING)
    list(GET zorv_fields 2 ${prefix}_VISIBILITY)
    list(GET zorv_fields 3 ${prefix}_SECTION)
    list(GET zorv_fields 4 ${prefix}_TYPE)
endmacro()

# zorv_split_names(<symbols> <defined var> <undefined var>): the names of
# symbols' lines, those defined and those left undefined.
function(zorv_split_names symbols defined_variable undefined_variable)
    set(defined "")
    set(undefined "")
    foreach(symbol IN LISTS symbols)
        zorv_symbol_fields("${symbol}" symbol)
        if(symbol_SECTION STREQUAL "UND")
            list(APPEND undefined ${symbol_NAME})
        else()
            list(APPEND defined ${symbol_NAME})
        endif()
    endforeach()
    set(${defined_variable} "${defined}" PARENT_SCOPE)
    set(${undefined_variable} "${undefined}" PARENT_SCOPE)
endfunction()

# zorv_dynamic_symbols(<file> <defined var> <undefined var>): the names that
# the dynamic symbol table of <file> defines (exports) and imports.
function(zorv_dynamic_symbols file defined_variable undefined_variable)
    zorv_built(table dynamic-symbols ${file})
    zorv_split_names("${table}" defined undefined)
    set(${defined_variable} "${defined}" PARENT_SCOPE)
    set(${undefined_variable} "${undefined}" PARENT_SCOPE)
endfunction()

# zorv_module_names(<defined var> <undefined var>): the names of the global
# symbols that the module's code defines and leaves undefined: its objects
# (FILES), or where they hold link-time code, those linked by the command of
# LINK_COMMAND_FILE in WORK_DIR. Fails where the operations are not defined.
function(zorv_module_names defined_variable undefined_variable)
    # Each object read, and what it holds, for the checks that must see them all.
    zorv_built(kinds code-kind ${FILES})
    foreach(file kind IN ZIP_LISTS FILES kinds)
        message(STATUS "${file}: ${kind} code")
    endforeach()
    zorv_built(table module-symbols ${LINK_COMMAND_FILE} ${WORK_DIR} ${FILES})
    zorv_split_names("${table}" defined undefined)
    set(${defined_variable} "${defined}" PARENT_SCOPE)
    set(${undefined_variable} "${undefined}" PARENT_SCOPE)
endfunction()

# What a sanitizer's instrumentation defines beside the module's own names,
# as a pattern (built.py keeps it).
function(zorv_instrumentation_pattern variable)
    zorv_built(pattern instrumentation-pattern)
    set(${variable} "${pattern}" PARENT_SCOPE)
endfunction()
