# The module built Debug and Release and installed into one prefix, in either
# order and within a second: both archives stay, and pkg-config users get the
# Release one; a CMake user links the Release objects in any optimised build
# type the install lacks, or none, its Debug build the Debug ones, and a
# mapping of its own (CMAKE_MAP_IMPORTED_CONFIG_<CONFIG>) wins.
# Usage: cmake -DSOURCE_DIR=… -DWORK_DIR=… -DCACHE=… -P this
cmake_policy(VERSION 3.14...3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../lib/steps.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
foreach(configuration IN ITEMS Debug Release)
    run(${CMAKE_COMMAND} -C ${CACHE} -DCMAKE_BUILD_TYPE=${configuration} -DZORV_CPUINFO_BUILD_TESTS=OFF
        -DZORV_CPUINFO_BUILD_EXAMPLES=OFF -S ${SOURCE_DIR} -B ${WORK_DIR}/${configuration})
    run(${CMAKE_COMMAND} --build ${WORK_DIR}/${configuration})
endforeach()
file(SHA256 ${WORK_DIR}/Debug/libzorv_cpuinfo_debug.a debug_archive)
file(SHA256 ${WORK_DIR}/Release/libzorv_cpuinfo.a release_archive)

foreach(order IN ITEMS "Debug;Release" "Release;Debug")
    string(REPLACE ";" "-then-" name "${order}")
    set(prefix ${WORK_DIR}/${name})
    foreach(configuration IN LISTS order)
        run(${CMAKE_COMMAND} --install ${WORK_DIR}/${configuration} --prefix ${prefix})
    endforeach()
    file(STRINGS ${WORK_DIR}/Release/CMakeCache.txt libdir REGEX "^CMAKE_INSTALL_LIBDIR:")
    string(REGEX REPLACE "^[^=]*=" "${prefix}/" libdir "${libdir}")
    foreach(archive IN ITEMS "libzorv_cpuinfo_debug.a|${debug_archive}"
                             "libzorv_cpuinfo.a|${release_archive}")
        string(REPLACE "|" ";" archive "${archive}")
        list(POP_FRONT archive file expected)
        file(SHA256 ${libdir}/${file} installed)
        if(NOT installed STREQUAL expected)
            message(FATAL_ERROR "${name}: ${libdir}/${file} is not the archive its build made")
        endif()
    endforeach()
    run(${CMAKE_COMMAND} -E env --unset=PKG_CONFIG_PATH PKG_CONFIG_LIBDIR=${libdir}/pkgconfig
        pkg-config --libs-only-l zorv_cpuinfo)
    string(STRIP "${run_output}" libs)
    if(NOT libs STREQUAL "-lzorv_cpuinfo")
        message(FATAL_ERROR "${name}: pkg-config gives '${libs}', not the Release archive")
    endif()
    # build type of the user | its mapping | the objects it must link
    foreach(user IN ITEMS "RelWithDebInfo||Release" "MinSizeRel||Release" "None||Release"
                          "||Release" "Release||Release" "Debug||Debug"
                          "RelWithDebInfo|Debug|Debug")
        string(REPLACE "|" ";" user "${user}")
        list(POP_FRONT user type mapping expected)
        set(build "${WORK_DIR}/${name}-user-${type}-${mapping}")
        set(objects "${build}/objects.txt")
        set(map "")
        if(mapping)
            string(TOUPPER "${type}" upper)
            set(map -DCMAKE_MAP_IMPORTED_CONFIG_${upper}=${mapping})
        endif()
        run(${CMAKE_COMMAND} -C ${CACHE} -DCMAKE_BUILD_TYPE=${type} ${map} -DPACKAGES=zorv_cpuinfo
            -DCMAKE_PREFIX_PATH=${prefix} -DZORV_DOWNSTREAM_OBJECTS_FILE=${objects}
            -S ${SOURCE_DIR}/tests/linking/downstream -B ${build})
        file(STRINGS ${objects} linked)
        set(from "")
        foreach(object IN LISTS linked)
            string(FIND "${object}" "${prefix}/" in_prefix)
            if(in_prefix EQUAL 0 AND object MATCHES "/objects-([A-Za-z]+)/")
                list(APPEND from ${CMAKE_MATCH_1})
            endif()
        endforeach()
        list(REMOVE_DUPLICATES from)
        if(NOT from STREQUAL expected)
            message(FATAL_ERROR "${name}: a user built '${type}' (mapped: '${mapping}') links "
                                "the objects of '${from}', not ${expected}: ${linked}")
        endif()
    endforeach()
endforeach()
message(STATUS "Debug and Release in one prefix, either order: both archives kept, pkg-config "
               "gives Release's, CMake users the optimised objects unless Debug or mapped")
