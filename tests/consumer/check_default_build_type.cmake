# Built on its own with no build type, the module is built optimised: its
# installed objects are those of a Release build. A build type the user gives,
# on the command line (even empty) or in the environment, wins; and a parent's
# build type is left as the parent has it.
# CACHE names the row's compilers only, and no build type.
# Usage: cmake -DSOURCE_DIR=… -DWORK_DIR=… -DCACHE=… -P this
include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)
file(REMOVE_RECURSE ${WORK_DIR})

# install_module(<name> [-D…|NAME=value]…) builds and installs the module with
# those options and environment, and sets <name>_type to the build type in its
# cache and <name>_objects to the hashes of its installed objects.
function(install_module name)
    set(build ${WORK_DIR}/${name})
    set(options ${ARGN})
    set(environment ${ARGN})
    list(FILTER options INCLUDE REGEX "^-D")
    list(FILTER environment EXCLUDE REGEX "^-D")
    run(${CMAKE_COMMAND} -E env --unset=CMAKE_BUILD_TYPE ${environment}
        ${CMAKE_COMMAND} -C ${CACHE} ${options} -DZORV_CPUINFO_BUILD_TESTS=OFF
        -DZORV_CPUINFO_BUILD_EXAMPLES=OFF -S ${SOURCE_DIR} -B ${build})
    run(${CMAKE_COMMAND} --build ${build})
    run(${CMAKE_COMMAND} --install ${build} --prefix ${build}/prefix)
    file(STRINGS ${build}/CMakeCache.txt type REGEX "^CMAKE_BUILD_TYPE:")
    string(REGEX REPLACE "^[^=]*=" "" type "${type}")
    file(GLOB_RECURSE objects ${build}/prefix/*.o)
    if(NOT objects)
        message(FATAL_ERROR "${name}: no objects installed under ${build}/prefix")
    endif()
    set(hashes "")
    foreach(object IN LISTS objects)
        file(SHA256 ${object} hash)
        list(APPEND hashes ${hash})
    endforeach()
    message(STATUS "${name}: build type '${type}', objects ${hashes}")
    set(${name}_type "${type}" PARENT_SCOPE)
    set(${name}_objects "${hashes}" PARENT_SCOPE)
endfunction()

install_module(unset)
install_module(release -DCMAKE_BUILD_TYPE=Release)
install_module(empty -DCMAKE_BUILD_TYPE=)
install_module(debug_from_environment CMAKE_BUILD_TYPE=Debug)

if(NOT unset_type STREQUAL "Release" OR NOT unset_objects STREQUAL release_objects)
    message(FATAL_ERROR "with no build type the module was built as '${unset_type}', and its "
                        "objects are not those of a Release build")
endif()
foreach(chosen IN ITEMS empty:"" debug_from_environment:Debug)
    string(REGEX REPLACE ":.*" "" name "${chosen}")
    string(REGEX REPLACE "^[^:]*:\"?([^\"]*)\"?$" "\\1" expected "${chosen}")
    if(NOT ${name}_type STREQUAL expected OR ${name}_objects STREQUAL release_objects)
        message(FATAL_ERROR "${name}: the user's build type '${expected}' did not win: "
                            "'${${name}_type}', objects ${${name}_objects}")
    endif()
endforeach()

# A parent's build type is the parent's.
run(${CMAKE_COMMAND} -E env --unset=CMAKE_BUILD_TYPE
    ${CMAKE_COMMAND} -C ${CACHE} -DZORV_CPUINFO_SOURCE_DIR=${SOURCE_DIR}
    -S ${SOURCE_DIR}/tests/consumer/parent -B ${WORK_DIR}/parent)
file(STRINGS ${WORK_DIR}/parent/CMakeCache.txt parent_type REGEX "^CMAKE_BUILD_TYPE:")
if(NOT parent_type MATCHES "=$")
    message(FATAL_ERROR "the module set the parent's build type: ${parent_type}")
endif()
message(STATUS "optimised by default, as Release; the user's choice and the parent's stand")
