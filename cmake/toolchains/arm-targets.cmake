# SPDX-License-Identifier: MIT
# The 32-bit ARM targets the suite's rows build for, one line each, read by
# the toolchain files (the triple) and by the tests (what the objects' build
# attributes must say). "-" for no floating-point unit or NEON.
# columns: target | triple | architecture | float ABI | FP architecture | NEON | code
set(ZORV_ARM_TARGETS
    "armhf|arm-linux-gnueabihf|v7|hard|VFPv3-D16|-|Thumb-2"
    "armel|arm-linux-gnueabi|v5TE|soft|-|-|ARM"
    "armv8hf|arm-linux-gnueabihf|v8|hard|FP for ARMv8|-|Thumb-2")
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

# zorv_arm_core(<architecture> <features> <core variable> <beyond variable>):
# the oldest core that runs code of that architecture's version using those
# features, and the instruction it lacks; empty where none does.
function(zorv_arm_core architecture features core_variable beyond_variable)
    set(${core_variable} "" PARENT_SCOPE)
    set(${beyond_variable} "" PARENT_SCOPE)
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
endfunction()
