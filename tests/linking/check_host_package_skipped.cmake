# A cross downstream whose search reaches a host prefix first
# (CMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH) skips the module's x86-64 package,
# which its version file refuses for its pointer size, finds the target's,
# links it and runs; the toolchain file keeps every mode the user gives.
# Usage: cmake -DSOURCE_DIR=… -DWORK_DIR=… -DCACHE=… -DTARGET_PREFIX=…
#              -DEMULATOR=… -P this
cmake_policy(VERSION 3.14...3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../lib/steps.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
set(host_prefix ${WORK_DIR}/host-prefix)
# The host's own compiler and a build type, nothing of the cross row's.
run(${CMAKE_COMMAND} -E env --unset=CC --unset=CXX ${CMAKE_COMMAND} -DCMAKE_BUILD_TYPE=Release
    -DZORV_CPUINFO_BUILD_TESTS=OFF -DZORV_CPUINFO_BUILD_EXAMPLES=OFF -S ${SOURCE_DIR}
    -B ${WORK_DIR}/host-build)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/host-build)
run(${CMAKE_COMMAND} --install ${WORK_DIR}/host-build --prefix ${host_prefix})
file(STRINGS ${WORK_DIR}/host-build/CMakeCache.txt host_pointer REGEX "^CMAKE_SIZEOF_VOID_P")
if(NOT EXISTS ${host_prefix}/lib/cmake/zorv_cpuinfo/zorv_cpuinfoConfig.cmake)
    message(FATAL_ERROR "no host package at ${host_prefix}")
endif()

separate_arguments(emulator UNIX_COMMAND "${EMULATOR}")
set(build ${WORK_DIR}/downstream)
# Every mode the user's, none the toolchain file's (it would search the
# sysroot ONLY, and programs NEVER there), as the downstream says it sees them.
set(modes PROGRAM LIBRARY INCLUDE PACKAGE)
list(TRANSFORM modes PREPEND -DCMAKE_FIND_ROOT_PATH_MODE_ OUTPUT_VARIABLE mode_options)
list(TRANSFORM mode_options APPEND =BOTH)
run(${CMAKE_COMMAND} -C ${CACHE} -DPACKAGES=zorv_cpuinfo
    "-DCMAKE_PREFIX_PATH=${host_prefix}\\;${TARGET_PREFIX}" ${mode_options}
    -S ${SOURCE_DIR}/tests/linking/downstream -B ${build})
string(FIND "${run_output}" "-- find root path modes: PROGRAM=BOTH LIBRARY=BOTH INCLUDE=BOTH PACKAGE=BOTH\n"
       modes_at)
if(modes_at EQUAL -1)
    message(FATAL_ERROR "the toolchain file did not keep the user's modes:\n${run_output}")
endif()
file(STRINGS ${build}/CMakeCache.txt found REGEX "^zorv_cpuinfo_DIR:")
string(FIND "${found}" "=${TARGET_PREFIX}/" target_at)
if(target_at EQUAL -1)
    message(FATAL_ERROR "the cross downstream found ${found}, not the target's package under "
                        "${TARGET_PREFIX} (the host's, ${host_pointer}, comes first)")
endif()
run(${CMAKE_COMMAND} --build ${build})
run(${emulator} ${build}/downstream)
message(STATUS "host package (${host_pointer}) skipped, ${found}: ${run_output}")
