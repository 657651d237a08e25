# SPDX-License-Identifier: MIT
# A cross build configured without the toolchain files of cmake/toolchains/
# (as debhelper configures one: CMAKE_SYSTEM_NAME and the cross compilers
# alone) still runs its tests as theirs do: the ARM target is the one its
# compiler's triple names, with that target's emulator, core and sysroot.
# Where the triple is none of them, ZORV_ARM_EMULATOR_MISSING says so.
include(${CMAKE_CURRENT_LIST_DIR}/toolchains/arm-targets.cmake)
if(CMAKE_CXX_COMPILER_TARGET)
    set(zorv_triple ${CMAKE_CXX_COMPILER_TARGET})
else()
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine OUTPUT_VARIABLE zorv_triple
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
zorv_arm_target_of_triple("${zorv_triple}" ZORV_ARM_TARGET)
if(ZORV_ARM_TARGET)
    zorv_arm_target(${ZORV_ARM_TARGET} ZORV_ARM)
    set(ZORV_ARM_SYSROOT /usr/${ZORV_ARM_TRIPLE})
    include(${CMAKE_CURRENT_LIST_DIR}/toolchains/arm-emulator.cmake)
    include(${CMAKE_CURRENT_LIST_DIR}/toolchains/arm-sysroot.cmake)
    message(STATUS "cpuinfo: a cross build for ${zorv_triple}, so the ARM target ${ZORV_ARM_TARGET}")
elseif(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
    string(CONCAT ZORV_ARM_EMULATOR_MISSING
        "its compiler's target, '${zorv_triple}', is none of the ARM targets the module knows "
        "(${ZORV_ARM_TARGETS_FILE}), whose emulator it would run")
endif()
