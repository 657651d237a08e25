# SPDX-License-Identifier: MIT
# Debian's cross compiler for 32-bit ARM: ARMv7-A, hard-float, Thumb-2.
# Test programs run under qemu-arm with the cross sysroot.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(ZORV_ARM_TARGET armhf)
include(${CMAKE_CURRENT_LIST_DIR}/arm-common.cmake)
