# SPDX-License-Identifier: MIT
# The 32-bit ARM targets, one line each, read by the toolchain files (the
# triple and the core the emulator runs) and by the tests (what the objects'
# build attributes must say, and the instruction that must trap on that
# core). "-" for no floating-point unit, NEON or instruction; an emulated core
# that runs every extension has no instruction beyond the baseline to trap.
# columns: target | triple | architecture | float ABI | FP architecture | NEON | code | baseline core | beyond baseline
set(ZORV_ARM_TARGETS
    "armhf|arm-linux-gnueabihf|v7|hard|VFPv3-D16|-|Thumb-2|cortex-a8|udiv"
    "armel|arm-linux-gnueabi|v5TE|soft|-|-|ARM|arm926|rev"
    "armv8hf|arm-linux-gnueabihf|v8|hard|FP for ARMv8|-|Thumb-2|max|-")
set(ZORV_ARM_TARGETS_FILE "${CMAKE_CURRENT_LIST_FILE}")

# zorv_arm_target(<target> <prefix>): that line's columns, as <prefix>_TRIPLE,
# <prefix>_ARCHITECTURE, <prefix>_FLOAT_ABI, <prefix>_FP, <prefix>_NEON,
# <prefix>_CODE, <prefix>_BASELINE_CPU and <prefix>_BEYOND_BASELINE.
function(zorv_arm_target target prefix)
    foreach(line IN LISTS ZORV_ARM_TARGETS)
        string(REPLACE "|" ";" line "${line}")
        list(GET line 0 name)
        if(name STREQUAL target)
            set(index 1)
            foreach(column IN ITEMS TRIPLE ARCHITECTURE FLOAT_ABI FP NEON CODE BASELINE_CPU
                                    BEYOND_BASELINE)
                list(GET line ${index} value)
                set(${prefix}_${column} "${value}" PARENT_SCOPE)
                math(EXPR index "${index} + 1")
            endforeach()
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "No 32-bit ARM target '${target}' in ${ZORV_ARM_TARGETS_FILE}")
endfunction()

# zorv_arm_target_of_triple(<triple> <variable>): the first target of that
# triple, whose core is the oldest its ABI promises (armhf, not armv8hf), or
# empty where no target has it.
function(zorv_arm_target_of_triple triple variable)
    set(${variable} "" PARENT_SCOPE)
    foreach(line IN LISTS ZORV_ARM_TARGETS)
        string(REPLACE "|" ";" line "${line}")
        list(GET line 1 line_triple)
        if(line_triple STREQUAL triple)
            list(GET line 0 name)
            set(${variable} ${name} PARENT_SCOPE)
            return()
        endif()
    endforeach()
endfunction()
