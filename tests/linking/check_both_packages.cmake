# A downstream that finds both the module's own package and a parent's, in
# either order, links both and runs: the parent's package names no target of
# the module's, so neither hides nor clashes with the other.
# Usage: cmake -DSOURCE_DIR=… -DWORK_DIR=… -DCACHE=… -DMODULE_PREFIX=…
#              -DPARENT_PREFIX=… -DEMULATOR=… -P this
include(${CMAKE_CURRENT_LIST_DIR}/../lib/steps.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
separate_arguments(emulator UNIX_COMMAND "${EMULATOR}")
foreach(order IN ITEMS module-first parent-first)
    if(order STREQUAL "module-first")
        set(packages zorv_cpuinfo,zorv)
    else()
        set(packages zorv,zorv_cpuinfo)
    endif()
    set(build ${WORK_DIR}/${order})
    run(${CMAKE_COMMAND} -C ${CACHE} -DPACKAGES=${packages}
        "-DCMAKE_PREFIX_PATH=${MODULE_PREFIX}\\;${PARENT_PREFIX}" -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH
        -S ${SOURCE_DIR}/tests/linking/downstream -B ${build})
    run(${CMAKE_COMMAND} --build ${build})
    run(${emulator} ${build}/downstream)
    message(STATUS "${order}: ${run_output}")
endforeach()
