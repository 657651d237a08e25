# Builds and installs the module the way a user does, then builds and runs a
# downstream project against the installed package, found as the README says
# (CMAKE_PREFIX_PATH, and in a cross build CMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH).
#   KIND: module (the module as the top level), static-parent | shared-parent
#         (a C++ library), c-static-parent | c-shared-parent (a C library)
#   STAND_IN_ASSERT13: 0 or 1, whether a static parent must define __assert13
#   CXX_ONLY: the cache names no C compiler, and the parent must get none
#   CROSS: a cross build, whose downstream also finds the module through
#   CMAKE_FIND_ROOT_PATH alone
#   SOURCE_DIR (the module), WORK_DIR, CACHE (initial cache of the row's
#   compilers and flags), EMULATOR, NM, READELF, and for the shared parents'
#   symbols LINK_COMMAND_FILE and SANITIZED (see check_dynamic_symbols.cmake)
# Usage: cmake -DKIND=… -DSOURCE_DIR=… -DWORK_DIR=… -DCACHE=… … -P this
cmake_policy(VERSION 3.14...3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../lib/steps.cmake)

set(build ${WORK_DIR}/build)
set(prefix ${WORK_DIR}/prefix)
set(downstream ${WORK_DIR}/downstream)
literal_glob(build_glob ${build})
literal_glob(prefix_glob ${prefix})
file(REMOVE_RECURSE ${WORK_DIR})

if(KIND STREQUAL "module")
    set(project_dir ${SOURCE_DIR})
    set(options -DZORV_CPUINFO_BUILD_TESTS=OFF -DZORV_CPUINFO_BUILD_EXAMPLES=OFF)
    set(package zorv_cpuinfo)
elseif(KIND MATCHES "^(c-)?(static|shared)-parent$")
    set(options -DZORV_CPUINFO_SOURCE_DIR=${SOURCE_DIR})
    if(CMAKE_MATCH_1)
        set(project_dir ${SOURCE_DIR}/tests/linking/c_parent)
        set(package zorv_c)
        set(library zorv_c)
    else()
        set(project_dir ${SOURCE_DIR}/tests/linking/parent)
        set(package zorv)
        set(library zorv)
    endif()
    if(CMAKE_MATCH_2 STREQUAL "shared")
        list(APPEND options -DBUILD_SHARED_LIBS=ON)
    else()
        list(APPEND options -DBUILD_SHARED_LIBS=OFF)
    endif()
else()
    message(FATAL_ERROR "unknown KIND '${KIND}'")
endif()
run(${CMAKE_COMMAND} -C ${CACHE} ${options} -S ${project_dir} -B ${build})
run(${CMAKE_COMMAND} --build ${build})
run(${CMAKE_COMMAND} --install ${build} --prefix ${prefix})

if(CXX_ONLY)
    # The module asked for no C compiler, so none was guessed for the parent:
    # CMake records each language it enabled.
    file(GLOB c_compiler ${build_glob}/CMakeFiles/*/CMakeCCompiler.cmake)
    file(GLOB cxx_compiler ${build_glob}/CMakeFiles/*/CMakeCXXCompiler.cmake)
    if(NOT cxx_compiler OR c_compiler)
        message(FATAL_ERROR "a C++-only parent got C: '${c_compiler}' and C++: '${cxx_compiler}'")
    endif()
endif()

if(KIND MATCHES "static-parent$")
    # The module's code is inside the installed archive itself, and so is the
    # stand-in exactly where the platform lacks __assert13.
    file(GLOB archive ${prefix_glob}/lib*/lib${library}.a)
    zorv_built(code archive-code ${NM} ${archive})
    foreach(symbol IN ITEMS _zorv_get_cpu_string _zorv_get_cpu_features ${library}_description_length)
        if(NOT symbol IN_LIST code)
            message(FATAL_ERROR "${archive} does not define ${symbol}: ${code}")
        endif()
    endforeach()
    expect_stand_in("${code}" ${archive})
elseif(KIND MATCHES "shared-parent$")
    file(GLOB shared_library ${prefix_glob}/lib*/lib${library}.so)
    # Checked against what the module's objects in this build define.
    file(GLOB_RECURSE module_objects ${build_glob}/cpuinfo/main/CMakeFiles/zorv_cpuinfo.dir/*.o)
    # Escaped, or run() would pass all but the first object as stray arguments.
    string(REPLACE ";" "\\;" objects_argument "${module_objects}")
    run(${CMAKE_COMMAND} -DREADELF=${READELF} -DFILE=${shared_library}
        -DENTRY=${library}_description_length -DSANITIZED=${SANITIZED} "-DFILES=${objects_argument}"
        -DLINK_COMMAND_FILE=${LINK_COMMAND_FILE} -DWORK_DIR=${WORK_DIR}/module-code
        -P ${SOURCE_DIR}/tests/module/check_dynamic_symbols.cmake)
    foreach(object IN LISTS module_objects)
        string(FIND "${run_output}" "-- ${object}: " read_at)
        if(read_at EQUAL -1)
            message(FATAL_ERROR "the check of ${shared_library} did not read ${object}:\n${run_output}")
        endif()
    endforeach()
    if(KIND MATCHES "^c-")
        check_no_cxx_runtime(${shared_library})
    endif()
endif()

# Where the README says the module's install puts each part, exactly (a
# recursive glob would take the same name one directory lower); a parent's
# install holds none of it.
zorv_archive_name(archive_name ${build})
set(module_parts
    "header|include/zorv_cpuinfo/main/cpuinfo.h"
    "object|lib/zorv_cpuinfo/*/cpuinfo.cpp.o"
    "package|lib/cmake/zorv_cpuinfo/zorv_cpuinfoConfig.cmake"
    "version file|lib/cmake/zorv_cpuinfo/zorv_cpuinfoConfigVersion.cmake"
    "archive|lib/lib${archive_name}.a"
    "pkg-config file|lib/pkgconfig/zorv_cpuinfo.pc")
foreach(part IN LISTS module_parts)
    string(REGEX REPLACE "\\|.*" "" name "${part}")
    string(REGEX REPLACE "^[^|]*\\|" "" path "${part}")
    if(path MATCHES "[*]")
        file(GLOB_RECURSE found ${prefix_glob}/${path})
    elseif(EXISTS ${prefix}/${path})
        set(found ${prefix}/${path})
    else()
        set(found "")
    endif()
    if(KIND STREQUAL "module" AND NOT found)
        file(GLOB_RECURSE installed RELATIVE ${prefix} ${prefix_glob}/*)
        message(FATAL_ERROR "the module's ${name} is not at <prefix>/${path}: ${installed}")
    endif()
endforeach()
file(GLOB_RECURSE stray RELATIVE ${prefix} ${prefix_glob}/*cpuinfo*)
if(KIND STREQUAL "module")
    file(READ ${SOURCE_DIR}/main/cpuinfo.h source_header)
    file(READ ${prefix}/include/zorv_cpuinfo/main/cpuinfo.h installed_header)
    if(NOT installed_header STREQUAL source_header)
        message(FATAL_ERROR "the installed header is not main/cpuinfo.h")
    endif()
    # Nothing passed on but the include directory and the objects.
    file(GLOB package_files ${prefix_glob}/lib/cmake/zorv_cpuinfo/*.cmake)
    set(interface "")
    foreach(package_file IN LISTS package_files)
        file(READ ${package_file} content)
        string(REGEX MATCHALL "INTERFACE_[A-Z_]+" properties "${content}")
        list(APPEND interface ${properties})
    endforeach()
    list(REMOVE_DUPLICATES interface)
    if(NOT "INTERFACE_INCLUDE_DIRECTORIES" IN_LIST interface)
        message(FATAL_ERROR "the package gives no include directory: ${interface}")
    endif()
    list(REMOVE_ITEM interface INTERFACE_INCLUDE_DIRECTORIES INTERFACE_SOURCES)
    if(interface)
        message(FATAL_ERROR "the package passes on more than its include directory and "
                            "objects: ${interface}")
    endif()
    message(STATUS "module: installed where the README says, passing on only its include "
                   "directory and objects")
elseif(stray)
    message(FATAL_ERROR "the parent's install holds the module's ${stray}")
endif()
# What only the module's own install uses, its archive, is built by the
# module's build alone.
file(GLOB_RECURSE built_archive ${build_glob}/lib${archive_name}.a)
if(KIND STREQUAL "module" AND NOT built_archive)
    message(FATAL_ERROR "the module's build made no lib${archive_name}.a in ${build}")
elseif(NOT KIND STREQUAL "module" AND built_archive)
    message(FATAL_ERROR "a parent's build made the module's install-only ${built_archive}")
endif()

# The parent's package names no target of the module's.
file(GLOB_RECURSE package_files ${prefix_glob}/*.cmake)
foreach(package_file IN LISTS package_files)
    file(READ ${package_file} content)
    if(NOT KIND STREQUAL "module" AND content MATCHES "cpuinfo")
        message(FATAL_ERROR "the parent's package file ${package_file} names the module:\n${content}")
    endif()
endforeach()
if(NOT package_files)
    message(FATAL_ERROR "no package installed under ${prefix}")
endif()

# run_downstream(<build dir> <cmake option>...) configures the downstream
# with those options, builds it, checks that a C parent's program needs no
# C++ runtime, and runs it, leaving what it printed in run_output.
separate_arguments(emulator UNIX_COMMAND "${EMULATOR}")
function(run_downstream build_dir)
    run(${CMAKE_COMMAND} -C ${CACHE} -DPACKAGES=${package} ${ARGN}
        -S ${SOURCE_DIR}/tests/linking/downstream -B ${build_dir})
    run(${CMAKE_COMMAND} --build ${build_dir})
    if(KIND MATCHES "^c-")
        check_no_cxx_runtime(${build_dir}/downstream)
    endif()
    run(${emulator} ${build_dir}/downstream)
    set(run_output "${run_output}" PARENT_SCOPE)
endfunction()

run_downstream(${downstream} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH)
message(STATUS "${KIND}: installed, found and run: ${run_output}")

# A C program whose project enables C++ as well links a static C library
# with the README's line, and needs no C++ runtime either.
if(KIND STREQUAL "c-static-parent")
    run_downstream(${downstream}-with-cxx -DCMAKE_PREFIX_PATH=${prefix}
                   -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH -DZORV_DOWNSTREAM_CXX=ON)
    message(STATUS "${KIND}: a C program whose project enables C++: ${run_output}")
endif()

# A cross downstream whose root path names the prefix finds the package
# through it alone: the toolchain file keeps the user's root path.
if(CROSS AND KIND STREQUAL "module")
    run_downstream(${downstream}-root-path -DCMAKE_FIND_ROOT_PATH=${prefix})
    message(STATUS "${KIND}: found through the root path ${prefix} alone: ${run_output}")
endif()
