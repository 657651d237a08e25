# The README's way to export the operations from a library that links the
# installed module: the module built with an empty ZORV_INTERNAL in its
# CMAKE_CXX_FLAGS, and the callers given the same, so that the library
# exports both; the module built by default, the same callers export none,
# as the linker keeps the narrower visibility.
# Usage: cmake -DSOURCE_DIR=… -DWORK_DIR=… -DCACHE=… -DCXX_FLAGS=… -DREADELF=… -P this
cmake_policy(VERSION 3.14...3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../lib/steps.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
set(operations _zorv_get_cpu_features _zorv_get_cpu_string)

# exported_by(<variable> <name> <module option>...): installs the module
# built with those options, links the library against it, and sets
# <variable> to the operations the library exports.
function(exported_by variable name)
    set(module ${WORK_DIR}/${name})
    run(${CMAKE_COMMAND} -C ${CACHE} -DZORV_CPUINFO_BUILD_TESTS=OFF
        -DZORV_CPUINFO_BUILD_EXAMPLES=OFF ${ARGN} -S ${SOURCE_DIR} -B ${module}/build)
    run(${CMAKE_COMMAND} --build ${module}/build)
    run(${CMAKE_COMMAND} --install ${module}/build --prefix ${module}/prefix)
    run(${CMAKE_COMMAND} -C ${CACHE} -DCMAKE_PREFIX_PATH=${module}/prefix
        -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH -DZORV_EXPORTER_EXPORTS=ON
        -DZORV_EXPORTER_SOURCE=${SOURCE_DIR}/tests/module/fixtures/boundary_entry.c
        -S ${CMAKE_CURRENT_LIST_DIR}/exporter -B ${module}/exporter)
    run(${CMAKE_COMMAND} --build ${module}/exporter)
    zorv_dynamic_symbols(${module}/exporter/libzorv_exporter.so defined undefined)
    if(NOT "zorv_boundary_entry" IN_LIST defined)
        message(FATAL_ERROR "${name}: the library exports not even its entry: ${defined}")
    endif()
    set(exported "")
    foreach(operation IN LISTS operations)
        if(operation IN_LIST defined)
            list(APPEND exported ${operation})
        endif()
    endforeach()
    set(${variable} "${exported}" PARENT_SCOPE)
endfunction()

exported_by(by_default default)
if(by_default)
    message(FATAL_ERROR "the module built by default, the library exports ${by_default}")
endif()
exported_by(by_recipe recipe "-DCMAKE_CXX_FLAGS=${CXX_FLAGS} -DZORV_INTERNAL=")
if(NOT by_recipe STREQUAL "${operations}")
    message(FATAL_ERROR "the module built the README's way, the library exports only "
                        "'${by_recipe}'")
endif()
message(STATUS "exported: by default none, the README's way ${by_recipe}")
