# Shared by the flows and checks: run(<command>...) runs a step that must
# succeed, fails the check with its output if it does not, and leaves what it
# printed in run_output; a list within one argument must come escaped (\;),
# as run() expands what it is given. check_no_cxx_runtime, below, reads
# what was built with READELF.
cmake_policy(VERSION 3.14...3.25)
include(${CMAKE_CURRENT_LIST_DIR}/built.cmake)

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

# check_no_cxx_runtime(<file> [ONLY <name>...]): which C++ runtime a library
# or program needs, if any (or the libm that CMake names beside it): from its
# dynamic section, or for a static program from the code it carries. With
# ONLY, every library it needs but the C library must be one of the names.
# Sets needed_libraries to what it needs (none for a static program).
function(check_no_cxx_runtime file)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ONLY")
    zorv_built(facts program ${file})
    set(needs "")
    foreach(fact IN LISTS facts)
        if(fact MATCHES "^needed (.*)$")
            list(APPEND needs "${CMAKE_MATCH_1}")
        endif()
    endforeach()
    if(needs)
        set(c_library FALSE)
        foreach(need IN LISTS needs)
            string(REGEX REPLACE "\\.so.*$" "" base "${need}")
            if(base STREQUAL "libc")
                set(c_library TRUE)
            elseif(base MATCHES "^(libstdc\\+\\+|libc\\+\\+|libsupc\\+\\+|libm)$")
                message(FATAL_ERROR "${file} needs a C++ runtime, ${need}: ${needs}")
            elseif(DEFINED arg_ONLY AND NOT need IN_LIST arg_ONLY)
                message(FATAL_ERROR "${file} needs ${need}, not only the C library: ${needs}")
            endif()
        endforeach()
        if(NOT c_library)
            message(FATAL_ERROR "${file} does not even need the C library: ${needs}")
        endif()
    else()
        zorv_built(table symbols ${file})
        set(names "")
        foreach(symbol IN LISTS table)
            zorv_symbol_fields("${symbol}" symbol)
            list(APPEND names ${symbol_NAME})
        endforeach()
        if(NOT "_zorv_get_cpu_string" IN_LIST names)
            message(FATAL_ERROR "${file} is static and its symbols do not show the module")
        endif()
        foreach(name IN LISTS names)
            if(name MATCHES "^(__gxx_personality_v0|__cxa_throw|__cxa_begin_catch|_ZN?St[A-Za-z0-9_]*)$")
                message(FATAL_ERROR "${file} carries C++ runtime code: ${name}")
            endif()
        endforeach()
    endif()
    message(STATUS "${file} needs no C++ runtime: '${needs}'")
    set(needed_libraries "${needs}" PARENT_SCOPE)
endfunction()

# read_recipe(<variable> <name> <language>): the README's lines of that name,
# in that language, as they stand (SOURCE_DIR: the repository).
function(read_recipe variable name language)
    file(READ ${SOURCE_DIR}/README.md readme)
    set(opening "<!-- recipe: ${name} -->\n```${language}\n")
    string(FIND "${readme}" "${opening}" start)
    if(start EQUAL -1)
        message(FATAL_ERROR "the README has no ${name} recipe")
    endif()
    string(LENGTH "${opening}" length)
    math(EXPR start "${start} + ${length}")
    string(SUBSTRING "${readme}" ${start} -1 recipe)
    string(FIND "${recipe}" "\n```\n" end)
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${recipe}" 0 ${end} recipe)
    if(NOT recipe MATCHES "cpuinfo")
        message(FATAL_ERROR "the README's ${name} recipe reads: ${recipe}")
    endif()
    set(${variable} "${recipe}" PARENT_SCOPE)
endfunction()

# expect_stand_in(<names> <what>): <what> defines __assert13 (among <names>)
# exactly where the tests expect the stand-in (STAND_IN_ASSERT13: 0 or 1).
function(expect_stand_in names what)
    set(defined 0)
    if("__assert13" IN_LIST names)
        set(defined 1)
    endif()
    if(NOT defined EQUAL STAND_IN_ASSERT13)
        message(FATAL_ERROR "${what} defines __assert13: ${defined}, where the tests expect the "
                            "stand-in: ${STAND_IN_ASSERT13}")
    endif()
endfunction()

# zorv_archive_name(<variable> <build dir>): the name of the archive the
# module's build installs: a Debug build's has a name of its own.
function(zorv_archive_name variable build)
    file(STRINGS ${build}/CMakeCache.txt type REGEX "^CMAKE_BUILD_TYPE:")
    if(type MATCHES "=Debug$")
        set(${variable} zorv_cpuinfo_debug PARENT_SCOPE)
    else()
        set(${variable} zorv_cpuinfo PARENT_SCOPE)
    endif()
endfunction()

# literal_glob(<variable> <directory>): <directory> escaped for the front of
# a file(GLOB) pattern, which would take its [ ] * ? for wildcards.
function(literal_glob variable directory)
    string(REGEX REPLACE "([[*?])" "[\\1]" directory "${directory}")
    set(${variable} "${directory}" PARENT_SCOPE)
endfunction()
