# SPDX-License-Identifier: MIT
# The 32-bit ARM targets the suite's rows build for, one line each, read by
# the toolchain files (the triple) and by the tests (what the objects' build
# attributes must say). "-" for no floating-point unit or NEON.
# columns: target | triple | architecture | float ABI | FP architecture | NEON | code
set(ZORV_ARM_TARGETS
    "armhf|arm-linux-gnueabihf|v7|hard|VFPv3-D16|-|Thumb-2"
    "armel|arm-linux-gnueabi|v5TE|soft|-|-|ARM"
    "armv8hf|arm-linux-gnueabihf|v8|hard|FP for ARMv8|-|Thumb-2"
    "armv8hf-neon|arm-linux-gnueabihf|v8|hard|FP for ARMv8|NEON for ARMv8|Thumb-2")
set(ZORV_ARM_TARGETS_FILE "${CMAKE_CURRENT_LIST_FILE}")

# The cores qemu-arm emulates, oldest first: the highest architecture each
# runs, what it runs beyond that architecture's oldest core (as
# ZorvCompilerFacts.cmake names it), and an instruction it lacks, which a
# build that this core runs cannot need ("-" where it runs every extension).
# The tests run on the first core that runs all that the compiler builds, so
# that anything beyond that traps.
# cores: core | architecture | runs | beyond it
set(ZORV_ARM_CORES
    "arm926|5|v5te,vfp|rev"
    "arm1176|6|v5te,v6k,vfp|crc32"
    "cortex-a8|7|v5te,v6k,thumb2,vfp,neon|udiv"
    "cortex-a7|7|v5te,v6k,thumb2,vfp,vfpv4,neon,idiv|crc32"
    "max|8|v5te,v6k,thumb2,vfp,vfpv4,neon,idiv,crc|-")

# zorv_arm_target(<target> <prefix>): that line's columns, as <prefix>_TRIPLE,
# <prefix>_ARCHITECTURE, <prefix>_FLOAT_ABI, <prefix>_FP, <prefix>_NEON and
# <prefix>_CODE.
function(zorv_arm_target target prefix)
    foreach(line IN LISTS ZORV_ARM_TARGETS)
        string(REPLACE "|" ";" line "${line}")
        list(GET line 0 name)
        if(name STREQUAL target)
            set(index 1)
            foreach(column IN ITEMS TRIPLE ARCHITECTURE FLOAT_ABI FP NEON CODE)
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
