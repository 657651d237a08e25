# Builds and installs the module the way a user does, then builds and runs a
# downstream project against the installed package.
#   KIND: static-parent | shared-parent | module (the module as the top level)
#   SOURCE_DIR (the module), WORK_DIR, CACHE (initial cache of the row's
#   compilers and flags), EMULATOR, NM, READELF
# Usage: cmake -DKIND=… -DSOURCE_DIR=… -DWORK_DIR=… -DCACHE=… … -P this
include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)

set(build ${WORK_DIR}/build)
set(prefix ${WORK_DIR}/prefix)
set(downstream ${WORK_DIR}/downstream)
file(REMOVE_RECURSE ${WORK_DIR})

if(KIND STREQUAL "module")
    set(project_dir ${SOURCE_DIR})
    set(options -DZORV_CPUINFO_BUILD_TESTS=OFF -DZORV_CPUINFO_BUILD_EXAMPLES=OFF)
    set(package zorv_cpuinfo)
else()
    set(project_dir ${SOURCE_DIR}/tests/consumer/parent)
    set(options -DZORV_CPUINFO_SOURCE_DIR=${SOURCE_DIR})
    if(KIND STREQUAL "shared-parent")
        list(APPEND options -DBUILD_SHARED_LIBS=ON)
    else()
        list(APPEND options -DBUILD_SHARED_LIBS=OFF)
    endif()
    set(package zorv)
endif()
run(${CMAKE_COMMAND} -C ${CACHE} ${options} -S ${project_dir} -B ${build})
run(${CMAKE_COMMAND} --build ${build})
run(${CMAKE_COMMAND} --install ${build} --prefix ${prefix})

if(KIND STREQUAL "static-parent")
    # The module's code is inside the installed archive itself.
    file(GLOB archive ${prefix}/lib*/libzorv.a)
    run(${NM} --defined-only ${archive})
    foreach(symbol IN ITEMS _zorv_get_cpu_string _zorv_get_cpu_features zorv_description_length)
        if(NOT run_output MATCHES " [Tt] ${symbol}\n")
            message(FATAL_ERROR "${archive} does not define ${symbol}:\n${run_output}")
        endif()
    endforeach()
elseif(KIND STREQUAL "shared-parent")
    file(GLOB library ${prefix}/lib*/libzorv.so)
    run(${CMAKE_COMMAND} -DREADELF=${READELF} -DFILE=${library} -DENTRY=zorv_description_length
        -P ${SOURCE_DIR}/tests/check_dynamic_symbols.cmake)
endif()

# Named directly: a cross build searches for packages in its sysroot only.
file(GLOB_RECURSE package_config ${prefix}/${package}Config.cmake)
if(NOT package_config)
    message(FATAL_ERROR "no ${package}Config.cmake installed under ${prefix}")
endif()
get_filename_component(package_dir ${package_config} DIRECTORY)
run(${CMAKE_COMMAND} -C ${CACHE} -DPACKAGE=${package} -D${package}_DIR=${package_dir}
    -S ${SOURCE_DIR}/tests/consumer/downstream -B ${downstream})
run(${CMAKE_COMMAND} --build ${downstream})
separate_arguments(emulator UNIX_COMMAND "${EMULATOR}")
run(${emulator} ${downstream}/downstream)
message(STATUS "${KIND}: installed, found and run: ${run_output}")
