# A user's own toolchain file for 64-bit ARM, as a user writes one: the
# system and the compilers, nothing of the module's. The row gives the
# emulator, as the module chooses none for a target it is not built for.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
