# Shared by the CMake scripts of the suite: run(<command>...) runs a step
# that must succeed, fails the check with its output if it does not, and
# leaves what it printed in run_output; a list within one argument must come
# escaped (\;), as run() expands what it is given.
cmake_policy(VERSION 3.14...3.25)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        # The step as a shell takes it, each argument quoted, to run again.
        set(command "")
        foreach(argument IN LISTS ARGN)
            string(REPLACE "'" "'\\''" argument "${argument}")
            string(APPEND command " '${argument}'")
        endforeach()
        message(FATAL_ERROR "failed (${status}):\n${out}\n${err}\nreproduce with:\n ${command}")
    endif()
    set(run_output "${out}" PARENT_SCOPE)
endfunction()

# literal_glob(<variable> <directory>): <directory> escaped for the front of
# a file(GLOB) pattern, which would take its [ ] * ? for wildcards.
function(literal_glob variable directory)
    string(REGEX REPLACE "([[*?])" "[\\1]" directory "${directory}")
    set(${variable} "${directory}" PARENT_SCOPE)
endfunction()
