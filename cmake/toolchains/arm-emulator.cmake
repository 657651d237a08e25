# SPDX-License-Identifier: MIT
# Shared by the ARM toolchain files and by a cross build configured without
# them (cmake/ZorvCrossTarget.cmake): tests of a cross build run under
# qemu-arm, on ZORV_ARM_BASELINE_CPU, with ZORV_ARM_SYSROOT's libraries. A
# build for a real board needs none, and an emulator set beforehand (even to
# nothing) is kept. Where none is set, ZORV_ARM_EMULATOR_MISSING says why.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(ZORV_QEMU_ARM qemu-arm)
    if(NOT ZORV_QEMU_ARM)
        set(ZORV_ARM_EMULATOR_MISSING "qemu-arm is not installed: install qemu-user")
    elseif(NOT IS_DIRECTORY "${ZORV_ARM_SYSROOT}")
        set(ZORV_ARM_EMULATOR_MISSING
            "qemu-arm needs the target's libraries, and ${ZORV_ARM_SYSROOT} does not exist: "
            "install g++-${ZORV_ARM_TRIPLE}")
    else()
        set(CMAKE_CROSSCOMPILING_EMULATOR ${ZORV_QEMU_ARM} -cpu ${ZORV_ARM_BASELINE_CPU}
                                          -L ${ZORV_ARM_SYSROOT})
    endif()
endif()
