# Shared by the consumer checks: run(<command>...) runs a step that must
# succeed, fails the check with its output if it does not, and leaves what it
# printed in run_output; a list within one argument must come escaped (\;),
# as run() expands what it is given. check_no_cxx_runtime, below, reads
# with READELF.
function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        string(REPLACE ";" " " command "${ARGN}")
        message(FATAL_ERROR "failed (${status}): ${command}\n${out}\n${err}")
    endif()
    set(run_output "${out}" PARENT_SCOPE)
endfunction()

# check_no_cxx_runtime(<file> [ONLY <regex>]): which C++ runtime a library
# or program needs, if any (or the libm that CMake names beside it): from its
# dynamic section, or for a static program from the code it carries. With
# ONLY, every library it needs but the C library must match <regex>. Sets
# needed_libraries to what it needs (none for a static program).
function(check_no_cxx_runtime file)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "ONLY" "")
    run(${READELF} --dynamic --wide ${file})
    string(REGEX MATCHALL "\\(NEEDED\\)[^[]*\\[[^]]*\\]" needs "${run_output}")
    list(TRANSFORM needs REPLACE ".*\\[(.*)\\]" "\\1")
    if(needs)
        if(NOT needs MATCHES "(^|;)libc\\.so")
            message(FATAL_ERROR "${file} does not even need the C library:\n${run_output}")
        endif()
        if(run_output MATCHES "\\[(libstdc\\+\\+|libc\\+\\+|libsupc\\+\\+|libm)\\.[^]]*\\]")
            message(FATAL_ERROR "${file} needs a C++ runtime, ${CMAKE_MATCH_0}:\n${run_output}")
        endif()
        foreach(need IN LISTS needs)
            if(DEFINED arg_ONLY AND NOT need MATCHES "^libc\\.so" AND NOT need MATCHES "^(${arg_ONLY})$")
                message(FATAL_ERROR "${file} needs ${need}, not only the C library:\n${run_output}")
            endif()
        endforeach()
    else()
        run(${READELF} --syms --wide ${file})
        if(NOT run_output MATCHES " _zorv_get_cpu_string\n")
            message(FATAL_ERROR "${file} is static and its symbols do not show the module")
        endif()
        if(run_output MATCHES " (__gxx_personality_v0|__cxa_throw|__cxa_begin_catch|_ZN?St[A-Za-z0-9_]*)\n")
            message(FATAL_ERROR "${file} carries C++ runtime code: ${CMAKE_MATCH_1}")
        endif()
    endif()
    message(STATUS "${file} needs no C++ runtime: '${needs}'")
    set(needed_libraries "${needs}" PARENT_SCOPE)
endfunction()

# literal_regex(<variable> <text>): a regular expression that matches <text>
# as it stands, for a path pasted into MATCHES.
function(literal_regex variable text)
    string(REGEX REPLACE "([][+.*?()^$|\\\\])" "\\\\\\1" text "${text}")
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# literal_glob(<variable> <directory>): <directory> escaped for the front of
# a file(GLOB) pattern, which would take its [ ] * ? for wildcards.
function(literal_glob variable directory)
    string(REGEX REPLACE "([[*?])" "[\\1]" directory "${directory}")
    set(${variable} "${directory}" PARENT_SCOPE)
endfunction()
