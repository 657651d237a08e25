# SPDX-License-Identifier: MIT
# clang for 32-bit ARM, hard-float, with Debian's cross sysroot and the GNU
# cross binutils and runtime as they are: ARMv7-A, Thumb-2, VFPv3-D16, the
# baseline of Debian's armhf. Test programs run under qemu-arm.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(ZORV_ARM_TARGET armhf)
set(ZORV_ARM_COMPILER clang)
include(${CMAKE_CURRENT_LIST_DIR}/arm-common.cmake)
