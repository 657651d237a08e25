# SPDX-License-Identifier: MIT
# Shared by the 32-bit ARM toolchain files: ZORV_ARM_TARGET names the target's
# line in arm-targets.cmake (its triple, and the oldest core its ABI promises,
# which the emulator runs, so that an instruction beyond it traps in the
# tests), and ZORV_ARM_COMPILER (gcc or clang, default gcc) the compilers.
include(${CMAKE_CURRENT_LIST_DIR}/arm-targets.cmake)
zorv_arm_target(${ZORV_ARM_TARGET} ZORV_ARM)
if(NOT ZORV_ARM_COMPILER OR ZORV_ARM_COMPILER STREQUAL "gcc")
    set(CMAKE_C_COMPILER ${ZORV_ARM_TRIPLE}-gcc)
    set(CMAKE_CXX_COMPILER ${ZORV_ARM_TRIPLE}-g++)
else()
    set(CMAKE_C_COMPILER clang)
    set(CMAKE_CXX_COMPILER clang++)
    set(CMAKE_C_COMPILER_TARGET ${ZORV_ARM_TRIPLE})
    set(CMAKE_CXX_COMPILER_TARGET ${ZORV_ARM_TRIPLE})
endif()
set(ZORV_ARM_SYSROOT /usr/${ZORV_ARM_TRIPLE})

include(${CMAKE_CURRENT_LIST_DIR}/arm-emulator.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/arm-sysroot.cmake)
