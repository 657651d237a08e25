# Built on its own with no build type, the module is built optimised: its
# source is compiled with the command of a Release build. A build type the
# user gives, on the command line (even empty) or in the environment, wins;
# and a parent's build type is left as the parent has it. The commands are
# those the build ran, as it records them; objects are not compared, as
# link-time-optimisation objects differ from one build to the next.
# CACHE names the row's compilers only, and no build type.
# Usage: cmake -DSOURCE_DIR=… -DWORK_DIR=… -DCACHE=… -P this
include(${CMAKE_CURRENT_LIST_DIR}/../lib/steps.cmake)
file(REMOVE_RECURSE ${WORK_DIR})

# build_module(<name> [-D…|NAME=value]…) configures and builds the module with
# those options and environment, and sets <name>_type to the build type in
# its cache and <name>_command to the command that compiled its source, with
# the build directory's path left out.
function(build_module name)
    set(build ${WORK_DIR}/${name})
    set(options ${ARGN})
    set(environment ${ARGN})
    list(FILTER options INCLUDE REGEX "^-D")
    list(FILTER environment EXCLUDE REGEX "^-D")
    run(${CMAKE_COMMAND} -E env --unset=CMAKE_BUILD_TYPE ${environment}
        ${CMAKE_COMMAND} -C ${CACHE} ${options} -DZORV_CPUINFO_BUILD_TESTS=OFF
        -DZORV_CPUINFO_BUILD_EXAMPLES=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
        -S ${SOURCE_DIR} -B ${build})
    run(${CMAKE_COMMAND} --build ${build})
    file(STRINGS ${build}/CMakeCache.txt type REGEX "^CMAKE_BUILD_TYPE:")
    string(REGEX REPLACE "^[^=]*=" "" type "${type}")
    zorv_built(command source-command ${build}/compile_commands.json ${SOURCE_DIR}/main/cpuinfo.cpp)
    string(REPLACE "${build}" "<build>" command "${command}")
    message(STATUS "${name}: build type '${type}', compiled with: ${command}")
    set(${name}_type "${type}" PARENT_SCOPE)
    set(${name}_command "${command}" PARENT_SCOPE)
endfunction()

build_module(unset)
build_module(release -DCMAKE_BUILD_TYPE=Release)
build_module(empty -DCMAKE_BUILD_TYPE=)
build_module(debug_from_environment CMAKE_BUILD_TYPE=Debug)

if(NOT unset_type STREQUAL "Release" OR NOT unset_command STREQUAL release_command)
    message(FATAL_ERROR "with no build type the module was built as '${unset_type}', not with "
                        "the command of a Release build:\n${unset_command}\n${release_command}")
endif()
foreach(chosen IN ITEMS "empty|" "debug_from_environment|Debug")
    string(REGEX REPLACE "\\|.*" "" name "${chosen}")
    string(REGEX REPLACE "^[^|]*\\|" "" expected "${chosen}")
    if(NOT ${name}_type STREQUAL expected OR ${name}_command STREQUAL release_command)
        message(FATAL_ERROR "${name}: the user's build type '${expected}' did not win: "
                            "'${${name}_type}', compiled with ${${name}_command}")
    endif()
endforeach()

# A multi-config generator, no configuration named: the README's commands
# build and install Release; the installed objects are the Release ones.
set(multi ${WORK_DIR}/multi-config)
run(${CMAKE_COMMAND} -E env --unset=CMAKE_BUILD_TYPE --unset=CMAKE_CONFIG_TYPE
    ${CMAKE_COMMAND} -C ${CACHE} -G "Ninja Multi-Config" -DZORV_CPUINFO_BUILD_TESTS=OFF
    -DZORV_CPUINFO_BUILD_EXAMPLES=OFF -S ${SOURCE_DIR} -B ${multi}/build)
run(${CMAKE_COMMAND} --build ${multi}/build)
run(${CMAKE_COMMAND} --install ${multi}/build --prefix ${multi}/prefix)
literal_glob(multi_glob ${multi})
file(GLOB_RECURSE installed_objects ${multi_glob}/prefix/*.o)
if(NOT installed_objects)
    message(FATAL_ERROR "the multi-config install holds no objects:\n${run_output}")
endif()
foreach(installed IN LISTS installed_objects)
    get_filename_component(name ${installed} NAME)
    file(GLOB_RECURSE built ${multi_glob}/build/main/CMakeFiles/zorv_cpuinfo.dir/Release/*${name})
    if(NOT built)
        message(FATAL_ERROR "no Release build of ${name} in ${multi}/build")
    endif()
    file(SHA256 ${installed} installed_hash)
    file(SHA256 ${built} built_hash)
    if(NOT installed_hash STREQUAL built_hash)
        message(FATAL_ERROR "${installed} is not the Release object ${built}")
    endif()
endforeach()
message(STATUS "multi-config: built and installed Release: ${installed_objects}")

# A parent's build type is the parent's.
run(${CMAKE_COMMAND} -E env --unset=CMAKE_BUILD_TYPE
    ${CMAKE_COMMAND} -C ${CACHE} -DZORV_CPUINFO_SOURCE_DIR=${SOURCE_DIR}
    -S ${SOURCE_DIR}/tests/linking/parent -B ${WORK_DIR}/parent)
file(STRINGS ${WORK_DIR}/parent/CMakeCache.txt parent_type REGEX "^CMAKE_BUILD_TYPE:")
if(NOT parent_type MATCHES "=$")
    message(FATAL_ERROR "the module set the parent's build type: ${parent_type}")
endif()

# A multi-config parent keeps its own default configuration: its build,
# asked for none, builds its first, Debug, and the module sets nothing.
set(multi_parent ${WORK_DIR}/multi-config-parent)
run(${CMAKE_COMMAND} -C ${CACHE} -G "Ninja Multi-Config" -DZORV_CPUINFO_SOURCE_DIR=${SOURCE_DIR}
    -S ${SOURCE_DIR}/tests/linking/parent -B ${multi_parent})
file(STRINGS ${multi_parent}/CMakeCache.txt parent_default REGEX "^CMAKE_DEFAULT_BUILD_TYPE:")
run(${CMAKE_COMMAND} --build ${multi_parent})
literal_glob(objects_dir ${multi_parent}/cpuinfo/main/CMakeFiles/zorv_cpuinfo.dir)
file(GLOB_RECURSE debug_objects ${objects_dir}/Debug/*.o)
file(GLOB_RECURSE release_objects ${objects_dir}/Release/*.o)
if(parent_default OR NOT debug_objects OR release_objects)
    message(FATAL_ERROR "a multi-config parent's default configuration was changed "
                        "('${parent_default}'): Debug objects '${debug_objects}', Release "
                        "objects '${release_objects}'")
endif()

# Without Release among the configurations, the module leaves the default
# alone, and configure and generate succeed.
set(no_release ${WORK_DIR}/no-release)
run(${CMAKE_COMMAND} -C ${CACHE} -G "Ninja Multi-Config" -DCMAKE_CONFIGURATION_TYPES=Debug
    -DZORV_CPUINFO_BUILD_TESTS=OFF -DZORV_CPUINFO_BUILD_EXAMPLES=OFF -S ${SOURCE_DIR} -B ${no_release})
run(${CMAKE_COMMAND} --build ${no_release})
message(STATUS "optimised by default, as Release; the user's choice and the parent's stand, a "
               "multi-config parent's default too, and configurations without Release build")
