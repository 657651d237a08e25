# SPDX-License-Identifier: MIT
# Shared by the 32-bit ARM toolchain files: ZORV_ARM_TARGET names the target's
# line in arm-targets.txt (its triple and flags), and ZORV_ARM_COMPILER (gcc or clang,
# default gcc) the compilers. The core the tests run on is chosen by the
# project, from what the compiler builds with the flags given, so that a
# tune of the user's is run on a core that has it.
include(${CMAKE_CURRENT_LIST_DIR}/arm-targets.cmake)
zorv_arm_target(${ZORV_ARM_TARGET} ZORV_ARM)
# The target's flags, as its line gives them, first: the user's come after.
if(NOT ZORV_ARM_FLAGS STREQUAL "-")
    foreach(zorv_language IN ITEMS C CXX)
        if(NOT DEFINED CMAKE_${zorv_language}_FLAGS_INIT)
            set(CMAKE_${zorv_language}_FLAGS_INIT "${ZORV_ARM_FLAGS}")
        endif()
    endforeach()
endif()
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

include(${CMAKE_CURRENT_LIST_DIR}/arm-sysroot.cmake)
