# SPDX-License-Identifier: MIT
# Debian's armhf cross compiler for ARMv8-A in AArch32 state, hard-float.
# GCC's armv8-a names no floating-point unit, which hard-float needs: the
# architecture's own, without NEON. Test programs run under qemu-arm.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(ZORV_ARM_TARGET armv8hf)
include(${CMAKE_CURRENT_LIST_DIR}/arm-common.cmake)
