# SPDX-License-Identifier: MIT
# The emulator of a cross build's tests, where none is given: qemu-arm, on
# the oldest core that runs what the compiler builds with the build's flags
# (read from the compiler, whatever its triple is called, so that a vendor's
# SDK and a tune above the triple's baseline are run as built), with the
# libraries of the toolchain's sysroot. ZORV_ARM_TARGET is the line of
# toolchains/arm-targets.txt that the build matches, if any; where no
# emulator can be chosen, ZORV_ARM_EMULATOR_MISSING says why.
include(${CMAKE_CURRENT_LIST_DIR}/toolchains/arm-targets.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ZorvCompilerFacts.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ZorvHiddenProgram.cmake)
zorv_cpuinfo_compiler_facts(CXX zorv_built)

set(ZORV_ARM_TARGET "")
set(ZORV_ARM_CORE "")
set(ZORV_ARM_BEYOND_CORE "")
set(zorv_built_shown "${zorv_built_PROCESSOR}")
if(zorv_built_PROCESSOR STREQUAL "arm")
    zorv_arm_target_of_facts(zorv_built ZORV_ARM_TARGET)
    zorv_arm_core(${zorv_built_ARM_ARCH} "${zorv_built_ARM_FEATURES}" ZORV_ARM_CORE
                  ZORV_ARM_BEYOND_CORE)
    list(JOIN zorv_built_ARM_FEATURES "," zorv_features_shown)
    string(CONCAT zorv_built_shown "ARMv${zorv_built_ARM_ARCH} ${zorv_built_FLOAT_ABI}-float "
                  "${zorv_built_ARM_CODE} (${zorv_features_shown})")
endif()

# The compiler's own sysroot as the module's objects are compiled: an SDK
# may give it only in the compiler's arguments.
zorv_emulator_sysroot("${CMAKE_SYSROOT}" "${zorv_built_SYSROOT}" "${zorv_built_TRIPLE}"
                      ZORV_EMULATOR_SYSROOT)
if(NOT ZORV_ARM_SYSROOT)
    set(ZORV_ARM_SYSROOT "${ZORV_EMULATOR_SYSROOT}")
endif()

if(DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
    # The user's, whatever it is called.
elseif(NOT zorv_built_PROCESSOR STREQUAL "arm")
    string(CONCAT ZORV_ARM_EMULATOR_MISSING
        "its compiler builds for ${zorv_built_shown} ('${zorv_built_TRIPLE}', "
        "${zorv_built_POINTER_SIZE}-byte pointers), not for 32-bit ARM, for which alone the "
        "module chooses an emulator (qemu-arm, on a core of ${ZORV_ARM_TARGETS_FILE})")
else()
    find_program(ZORV_QEMU_ARM qemu-arm)
    if(NOT ZORV_QEMU_ARM)
        zorv_cpuinfo_missing_program(ZORV_ARM_EMULATOR_MISSING ZORV_QEMU_ARM
                                     "qemu-arm is not installed: install qemu-user" qemu-arm)
    elseif(NOT IS_DIRECTORY "${ZORV_EMULATOR_SYSROOT}")
        # A package is named only where Debian ships the cross compiler of
        # that triple, which lays the target's libraries out there.
        zorv_debian_cross_package("${zorv_built_TRIPLE}" zorv_cross_package)
        set(zorv_remedy "set CMAKE_SYSROOT to the target's root, or CMAKE_CROSSCOMPILING_EMULATOR "
                        "to a runner of your own")
        if(zorv_cross_package)
            set(zorv_remedy "set CMAKE_SYSROOT, or install ${zorv_cross_package}")
        endif()
        string(CONCAT ZORV_ARM_EMULATOR_MISSING
            "qemu-arm needs the target's libraries, and the sysroot ${ZORV_EMULATOR_SYSROOT} does "
            "not exist: ${zorv_remedy}")
    else()
        set(CMAKE_CROSSCOMPILING_EMULATOR ${ZORV_QEMU_ARM} -cpu ${ZORV_ARM_CORE}
                                          -L ${ZORV_EMULATOR_SYSROOT})
        set(ZORV_ARM_EMULATOR_CHOSEN TRUE)
        set(zorv_target_shown "")
        if(ZORV_ARM_TARGET)
            set(zorv_target_shown ", the ARM target ${ZORV_ARM_TARGET}")
        endif()
        message(STATUS "cpuinfo: the compiler builds for ${zorv_built_shown}${zorv_target_shown}, "
                       "so the tests run under qemu-arm -cpu ${ZORV_ARM_CORE} -L "
                       "${ZORV_EMULATOR_SYSROOT}")
    endif()
endif()
