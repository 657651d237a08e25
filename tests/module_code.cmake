# Shared by the checks that read the module's objects:
# zorv_module_code(<rows var>) sets <rows var> to the files that hold the
# module's machine code. Each object is judged by what it holds, whatever set
# it: machine code is read as it is (fat LTO objects too); where any holds
# only link-time-optimisation code (LLVM bitcode, or GCC's slim objects, whose
# symbols sit outside the ELF table), all are linked, optimised, into one
# relocatable object, which is read instead. Fails on no objects, and on
# anything that is neither.
# Reads FILES, READELF, LINK_COMMAND_FILE (which sets LINK_COMMAND, the
# compiler and flags for `-r -o out in…`) and WORK_DIR.
include(${CMAKE_CURRENT_LIST_DIR}/read_elf.cmake)

# Sets <kind var> to "machine", "lto" or "" for <file>.
function(zorv_object_kind file kind_variable)
    file(READ ${file} magic LIMIT 4 HEX)
    if(magic STREQUAL "4243c0de")
        set(${kind_variable} lto PARENT_SCOPE)
        return()
    endif()
    zorv_read_elf(${file} --section-headers rows)
    set(kind "")
    foreach(row IN LISTS rows)
        # [Nr] Name Type Address Off Size ES Flg ...
        if(row MATCHES "\\] +([^ ]+) +[A-Z_0-9]+ +[0-9a-f]+ +[0-9a-f]+ +([0-9a-f]+) +[0-9a-f]+ +([A-Za-z]*) ")
            set(name ${CMAKE_MATCH_1})
            set(size ${CMAKE_MATCH_2})
            set(flags ${CMAKE_MATCH_3})
            if(flags MATCHES "X" AND NOT size MATCHES "^0+$")
                set(${kind_variable} machine PARENT_SCOPE)
                return()
            endif()
            if(name MATCHES "^(\\.gnu\\.lto_|\\.llvmbc$|\\.llvm\\.lto$)")
                set(kind lto)
            endif()
        endif()
    endforeach()
    set(${kind_variable} "${kind}" PARENT_SCOPE)
endfunction()

function(zorv_module_code files_variable)
    if(NOT FILES)
        message(FATAL_ERROR "no objects to check")
    endif()
    set(needs_link FALSE)
    foreach(file IN LISTS FILES)
        zorv_object_kind(${file} kind)
        if(kind STREQUAL "")
            message(FATAL_ERROR "${file} holds neither machine code nor link-time code, so it proves nothing")
        endif()
        message(STATUS "${file}: ${kind} code")
        if(kind STREQUAL "lto")
            set(needs_link TRUE)
        endif()
    endforeach()
    if(NOT needs_link)
        set(${files_variable} "${FILES}" PARENT_SCOPE)
        return()
    endif()

    include(${LINK_COMMAND_FILE})
    file(MAKE_DIRECTORY ${WORK_DIR})
    set(linked ${WORK_DIR}/module_linked.o)
    execute_process(COMMAND ${LINK_COMMAND} -nostdlib -r -o ${linked} ${FILES}
        RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        string(REPLACE ";" " " command "${LINK_COMMAND}")
        message(FATAL_ERROR "cannot link the module's link-time code (${command}):\n${errors}")
    endif()
    zorv_object_kind(${linked} kind)
    if(NOT kind STREQUAL "machine")
        message(FATAL_ERROR "the module's objects, linked, still hold no machine code: ${linked}")
    endif()
    message(STATUS "read instead: ${linked}, the module's objects linked into machine code")
    set(${files_variable} ${linked} PARENT_SCOPE)
endfunction()

# zorv_module_globals(<rows var> [<undefined var>]) sets <rows var> to
# name|binding|visibility for every global, weak or unique symbol that the
# module's code defines, read from zorv_module_code's files, and
# <undefined var> to the names it leaves undefined; fails when the
# operations are not among the defined, as then nothing was read.
function(zorv_module_globals rows_variable)
    zorv_module_code(files)
    set(globals "")
    set(undefined "")
    foreach(file IN LISTS files)
        zorv_read_elf(${file} --syms rows)
        foreach(row IN LISTS rows)
            # Num: Value Size Type Bind Vis Ndx Name
            if(NOT row MATCHES ": +[0-9a-f]+ +[0-9a-fx]+ +[A-Z_]+ +(GLOBAL|WEAK|UNIQUE) +([A-Z]+) +([A-Z0-9]+) +([^ ]+)$")
                continue()
            endif()
            if(CMAKE_MATCH_3 STREQUAL "UND")
                list(APPEND undefined ${CMAKE_MATCH_4})
            else()
                list(APPEND globals "${CMAKE_MATCH_4}|${CMAKE_MATCH_1}|${CMAKE_MATCH_2}")
            endif()
        endforeach()
    endforeach()
    foreach(operation IN ITEMS _zorv_get_cpu_features _zorv_get_cpu_string)
        if(NOT globals MATCHES "(^|;)${operation}\\|")
            message(FATAL_ERROR "${operation} is not among the symbols defined in ${files}: ${globals}")
        endif()
    endforeach()
    set(${rows_variable} "${globals}" PARENT_SCOPE)
    if(ARGC GREATER 1)
        set(${ARGV1} "${undefined}" PARENT_SCOPE)
    endif()
endfunction()

# zorv_module_names(<names var> [<undefined var>]): the names alone of what
# zorv_module_globals reads.
function(zorv_module_names names_variable)
    zorv_module_globals(globals undefined)
    list(TRANSFORM globals REPLACE "\\|.*" "")
    set(${names_variable} "${globals}" PARENT_SCOPE)
    if(ARGC GREATER 1)
        set(${ARGV1} "${undefined}" PARENT_SCOPE)
    endif()
endfunction()

# What a sanitizer's instrumentation defines in every object, with default
# visibility, beside the module's own: UBSan's -fsanitize=function emits the
# type information of the functions' types (_ZTIFvvE, _ZTSFPcvE, ...).
set(zorv_instrumentation_symbols "^_ZT[IS]F[A-Za-z0-9_]*E$")
