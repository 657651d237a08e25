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
