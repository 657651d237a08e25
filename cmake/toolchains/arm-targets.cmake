# SPDX-License-Identifier: MIT
# The 32-bit ARM targets and qemu-arm's cores, as arm-targets.txt lists them:
# ZORV_ARM_TARGETS, one "target|triple|architecture|float ABI|FP|NEON|code|flags"
# item each, and ZORV_ARM_CORES, one "core|architecture|runs|beyond it" each.
set(ZORV_ARM_TARGETS_FILE "${CMAKE_CURRENT_LIST_DIR}/arm-targets.txt")
file(STRINGS "${ZORV_ARM_TARGETS_FILE}" zorv_arm_lines REGEX "^(target|core)[|]")
set(ZORV_ARM_TARGETS "")
set(ZORV_ARM_CORES "")
foreach(zorv_arm_line IN LISTS zorv_arm_lines)
    # The kind, and the columns after its bar (a REGEX REPLACE anchored at ^
    # would strip each leading column in turn).
    string(REGEX MATCH "^[a-z]+" zorv_arm_kind "${zorv_arm_line}")
    string(LENGTH "${zorv_arm_kind}|" zorv_arm_length)
    string(SUBSTRING "${zorv_arm_line}" ${zorv_arm_length} -1 zorv_arm_line)
    string(REGEX MATCHALL "[|]" zorv_arm_bars "${zorv_arm_line}")
    list(LENGTH zorv_arm_bars zorv_arm_bars)
    if((zorv_arm_kind STREQUAL "target" AND NOT zorv_arm_bars EQUAL 7)
       OR (zorv_arm_kind STREQUAL "core" AND NOT zorv_arm_bars EQUAL 3))
        message(FATAL_ERROR "${ZORV_ARM_TARGETS_FILE}: '${zorv_arm_line}' has not the columns "
                            "of a ${zorv_arm_kind}")
    endif()
    if(zorv_arm_kind STREQUAL "target")
        list(APPEND ZORV_ARM_TARGETS "${zorv_arm_line}")
    else()
        list(APPEND ZORV_ARM_CORES "${zorv_arm_line}")
    endif()
endforeach()
if(NOT ZORV_ARM_TARGETS OR NOT ZORV_ARM_CORES)
    message(FATAL_ERROR "${ZORV_ARM_TARGETS_FILE} lists no target or no core")
endif()

# zorv_arm_target(<target> <prefix>): that line's columns, as <prefix>_TRIPLE,
# <prefix>_ARCHITECTURE, <prefix>_FLOAT_ABI, <prefix>_FP, <prefix>_NEON,
# <prefix>_CODE and <prefix>_FLAGS ("-" for none).
function(zorv_arm_target target prefix)
    foreach(line IN LISTS ZORV_ARM_TARGETS)
        string(REPLACE "|" ";" line "${line}")
        list(GET line 0 name)
        if(name STREQUAL target)
            set(index 1)
            foreach(column IN ITEMS TRIPLE ARCHITECTURE FLOAT_ABI FP NEON CODE FLAGS)
                list(GET line ${index} value)
                set(${prefix}_${column} "${value}" PARENT_SCOPE)
                math(EXPR index "${index} + 1")
            endforeach()
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "No 32-bit ARM target '${target}' in ${ZORV_ARM_TARGETS_FILE}")
endfunction()

# zorv_arm_target_of_facts(<facts> <variable>): the target whose every
# column what the compiler builds matches (<facts>_FLOAT_ABI, _ARM_ARCH,
# _ARM_FEATURES and _ARM_CODE, as ZorvCompilerFacts.cmake reads them), or
# empty: a tune of the user's is none of the rows' targets.
function(zorv_arm_target_of_facts facts variable)
    set(features "${${facts}_ARM_FEATURES}")
    set(architecture v${${facts}_ARM_ARCH})
    if("v5te" IN_LIST features AND ${facts}_ARM_ARCH EQUAL 5)
        set(architecture v5TE)
    endif()
    # The table's floating-point units by what the macros can tell apart:
    # they say nothing of the register count, so VFPv3 reads as the D16
    # the rows build for.
    set(fp -)
    if("vfp" IN_LIST features)
        if(${facts}_ARM_ARCH EQUAL 8)
            set(fp "FP for ARMv8")
        elseif(${facts}_ARM_ARCH EQUAL 7 AND NOT "vfpv4" IN_LIST features)
            set(fp "VFPv3-D16")
        else()
            set(fp "another unit")
        endif()
    endif()
    # NEON as the build attributes name it for each of those units.
    set(neon -)
    if("neon" IN_LIST features)
        if(${facts}_ARM_ARCH EQUAL 8)
            set(neon "NEON for ARMv8")
        elseif("vfpv4" IN_LIST features)
            set(neon "NEONv1 with Fused-MAC")
        else()
            set(neon NEONv1)
        endif()
    endif()
    set(${variable} "" PARENT_SCOPE)
    foreach(line IN LISTS ZORV_ARM_TARGETS)
        string(REPLACE "|" ";" line "${line}")
        list(GET line 0 name)
        zorv_arm_target(${name} candidate)
        if(candidate_ARCHITECTURE STREQUAL architecture
           AND candidate_FLOAT_ABI STREQUAL ${facts}_FLOAT_ABI AND candidate_FP STREQUAL fp
           AND candidate_NEON STREQUAL neon AND candidate_CODE STREQUAL ${facts}_ARM_CODE)
            set(${variable} ${name} PARENT_SCOPE)
            return()
        endif()
    endforeach()
endfunction()

# zorv_arm_core(<architecture> <features> <core variable> <beyond variable>):
# the oldest core that runs code of that architecture's version using those
# features, and the instruction it lacks; past every core of the table,
# qemu's max, which runs every extension.
function(zorv_arm_core architecture features core_variable beyond_variable)
    foreach(line IN LISTS ZORV_ARM_CORES)
        string(REPLACE "|" ";" line "${line}")
        list(GET line 0 core)
        list(GET line 1 core_architecture)
        list(GET line 2 runs)
        list(GET line 3 beyond)
        string(REPLACE "," ";" runs "${runs}")
        if(architecture GREATER core_architecture)
            continue()
        endif()
        set(runs_all TRUE)
        foreach(feature IN LISTS features)
            if(NOT feature IN_LIST runs)
                set(runs_all FALSE)
            endif()
        endforeach()
        if(runs_all)
            set(${core_variable} ${core} PARENT_SCOPE)
            set(${beyond_variable} ${beyond} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${core_variable} max PARENT_SCOPE)
    set(${beyond_variable} - PARENT_SCOPE)
endfunction()

# zorv_emulator_sysroot(<CMAKE_SYSROOT> <compiler's -print-sysroot> <triple>
# <variable>): the libraries the emulator runs a program with, those it was
# linked against: the toolchain's sysroot, else the compiler's own (Debian's
# cross compilers print /, which names none), else Debian's cross layout.
function(zorv_emulator_sysroot toolchain_sysroot compiler_sysroot triple variable)
    if(toolchain_sysroot)
        set(${variable} "${toolchain_sysroot}" PARENT_SCOPE)
    elseif(compiler_sysroot AND NOT compiler_sysroot STREQUAL "/")
        set(${variable} "${compiler_sysroot}" PARENT_SCOPE)
    else()
        set(${variable} /usr/${triple} PARENT_SCOPE)
    endif()
endfunction()

# zorv_debian_cross_package(<triple> <variable>): Debian's package of the
# cross g++ for that 32-bit ARM triple, which lays the target's libraries out
# under /usr/<triple>, or empty where Debian ships none of that name.
function(zorv_debian_cross_package triple variable)
    set(${variable} "" PARENT_SCOPE)
    foreach(line IN LISTS ZORV_ARM_TARGETS)
        string(REPLACE "|" ";" line "${line}")
        list(GET line 1 known)
        if(known STREQUAL triple)
            set(${variable} g++-${triple} PARENT_SCOPE)
        endif()
    endforeach()
endfunction()
