# SPDX-License-Identifier: MIT
# zorv_cpuinfo_missing_program(<out> <variable> <lacks> <name>...): why
# find_program found none of the names for <variable>. Where the reason is
# the find root (with CMAKE_FIND_ROOT_PATH_MODE_PROGRAM ONLY, as an embedded
# build system's toolchain file sets it, a program this machine has is
# searched for only under the roots), <out> says so, with the roots, where
# the machine has it and how to give it; otherwise <out> is <lacks>, what
# the caller says of a machine that lacks it.
function(zorv_cpuinfo_missing_program out variable lacks)
    set(${out} "${lacks}" PARENT_SCOPE)
    if(NOT CMAKE_FIND_ROOT_PATH_MODE_PROGRAM STREQUAL "ONLY")
        return()
    endif()
    # Cached under a name of its own, and dropped: the search must not stand
    # in for the one the user may answer.
    find_program(ZORV_CPUINFO_ON_HOST NAMES ${ARGN} NO_CMAKE_FIND_ROOT_PATH)
    set(on_host "${ZORV_CPUINFO_ON_HOST}")
    unset(ZORV_CPUINFO_ON_HOST CACHE)
    if(NOT on_host)
        return()
    endif()
    set(roots ${CMAKE_FIND_ROOT_PATH} ${CMAKE_SYSROOT} ${CMAKE_STAGING_PREFIX})
    list(JOIN roots ", " roots)
    list(JOIN ARGN " or " names)
    set(${out}
        "${names} is not found under the find root (CMAKE_FIND_ROOT_PATH_MODE_PROGRAM is ONLY; the roots: ${roots}), though this machine has it at ${on_host}: give it with -D${variable}=${on_host}, or put it under one of those roots"
        PARENT_SCOPE)
endfunction()
