# SPDX-License-Identifier: MIT
# Shared by the ARM toolchain files: search ZORV_ARM_SYSROOT for the target's
# libraries, headers and packages, keeping what the user set: a root path of
# theirs stays, and so does each mode given, e.g.
# -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH for a package under a host prefix.
if(NOT ZORV_ARM_SYSROOT IN_LIST CMAKE_FIND_ROOT_PATH)
    list(APPEND CMAKE_FIND_ROOT_PATH ${ZORV_ARM_SYSROOT})
endif()
if(NOT DEFINED CMAKE_FIND_ROOT_PATH_MODE_PROGRAM)
    set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
endif()
foreach(zorv_kind IN ITEMS LIBRARY INCLUDE PACKAGE)
    if(NOT DEFINED CMAKE_FIND_ROOT_PATH_MODE_${zorv_kind})
        set(CMAKE_FIND_ROOT_PATH_MODE_${zorv_kind} ONLY)
    endif()
endforeach()
