# The installed pkg-config file names the right directories however the
# module is installed: under /usr with the multiarch library directory
# GNUInstallDirs gives there, no system -L for pkg-config to keep, and its
# paths right when staged under DESTDIR (PKG_CONFIG_SYSROOT_DIR); at another
# prefix, paths from the file's own place that survive moving the prefix;
# with absolute directories. The archive and the
# file lie at <libdir>/libzorv_cpuinfo.a and <libdir>/pkgconfig. The .pc and
# the package both give the project's version.
# Usage: cmake -DSOURCE_DIR=… -DWORK_DIR=… -DCACHE=… -P this
cmake_policy(VERSION 3.14...3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../lib/steps.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
set(module_options -DZORV_CPUINFO_BUILD_TESTS=OFF -DZORV_CPUINFO_BUILD_EXAMPLES=OFF)

# build_module(<build dir> <option>...): configures and builds the module,
# leaving its library directory, as configured, in `libdir`.
function(build_module build)
    run(${CMAKE_COMMAND} -C ${CACHE} ${module_options} ${ARGN} -S ${SOURCE_DIR} -B ${build})
    run(${CMAKE_COMMAND} --build ${build})
    file(STRINGS ${build}/CMakeCache.txt libdir REGEX "^CMAKE_INSTALL_LIBDIR:")
    string(REGEX REPLACE "^[^=]*=" "" libdir "${libdir}")
    set(libdir "${libdir}" PARENT_SCOPE)
endfunction()

# pkg_config(<variable> <pc dir> <sysroot> <option>): what pkg-config gives
# for the package in <pc dir> alone, run in WORK_DIR. The sysroot is given
# relative to it: pkgconf 1.8.1 applies one that holds a space twice.
function(pkg_config variable pc_dir sysroot option)
    if(sysroot)
        file(RELATIVE_PATH sysroot ${WORK_DIR} ${sysroot})
    endif()
    run(${CMAKE_COMMAND} -E env --unset=PKG_CONFIG_PATH PKG_CONFIG_LIBDIR=${pc_dir}
        PKG_CONFIG_SYSROOT_DIR=${sysroot} pkg-config ${option} zorv_cpuinfo
        WORKING_DIRECTORY ${WORK_DIR})
    string(STRIP "${run_output}" output)
    set(${variable} "${output}" PARENT_SCOPE)
endfunction()

# check_paths(<pc dir> <sysroot>): -I and -L each name one directory, as the
# shell reads them, which holds the header or the archive.
function(check_paths pc_dir sysroot)
    foreach(kind IN ITEMS "I|--cflags|main/cpuinfo.h" "L|--libs-only-L|lib${archive_name}.a")
        string(REPLACE "|" ";" kind "${kind}")
        list(POP_FRONT kind letter option file)
        pkg_config(given ${pc_dir} "${sysroot}" ${option})
        string(REGEX REPLACE "\\\\(.)" "\\1" directory "${given}")
        if(NOT directory MATCHES "^-${letter}")
            message(FATAL_ERROR "pkg-config ${option} from ${pc_dir} gives '${given}'")
        endif()
        string(REGEX REPLACE "^-${letter}" "" directory "${directory}")
        get_filename_component(directory "${directory}" ABSOLUTE BASE_DIR ${WORK_DIR})
        if(NOT EXISTS "${directory}/${file}")
            message(FATAL_ERROR "pkg-config ${option} from ${pc_dir} gives '${given}', no "
                                "directory that holds ${file}")
        endif()
    endforeach()
endfunction()

# check_layout(<root> <libdir>): the archive and the file where the README says.
function(check_layout root libdir)
    foreach(file IN ITEMS lib${archive_name}.a pkgconfig/zorv_cpuinfo.pc)
        if(NOT EXISTS "${root}/${libdir}/${file}")
            file(GLOB_RECURSE installed RELATIVE "${root}" "${root}/*")
            message(FATAL_ERROR "no <libdir>/${file} (${libdir}) in ${root}: ${installed}")
        endif()
    endforeach()
endfunction()

# Under /usr, with the library directory GNUInstallDirs gives there, staged.
build_module(${WORK_DIR}/usr-build -DCMAKE_INSTALL_PREFIX=/usr)
zorv_archive_name(archive_name ${WORK_DIR}/usr-build)
if(NOT libdir MATCHES "^lib/[a-z0-9_]+-linux-gnu[a-z]*$")
    message(FATAL_ERROR "GNUInstallDirs gave no multiarch directory under /usr: '${libdir}'")
endif()
set(stage ${WORK_DIR}/stage)
run(${CMAKE_COMMAND} -E env DESTDIR=${stage} ${CMAKE_COMMAND} --install ${WORK_DIR}/usr-build)
check_layout(${stage}/usr ${libdir})
# The objects too lie under <libdir>, where another architecture's do not.
literal_glob(usr_glob ${stage}/usr)
file(GLOB_RECURSE objects RELATIVE ${stage}/usr ${usr_glob}/*.o)
list(FILTER objects EXCLUDE REGEX "^lib/[a-z0-9_]+-linux-gnu[a-z]*/zorv_cpuinfo/")
file(GLOB_RECURSE module_objects ${usr_glob}/${libdir}/zorv_cpuinfo/*cpuinfo.cpp.o)
if(objects OR NOT module_objects)
    message(FATAL_ERROR "installed under /usr, objects lie outside <libdir>/zorv_cpuinfo "
                        "(${libdir}): ${objects}")
endif()
set(usr_pc_dir ${stage}/usr/${libdir}/pkgconfig)
pkg_config(libs ${usr_pc_dir} "" --libs)
pkg_config(cflags ${usr_pc_dir} "" --cflags)
if(NOT libs STREQUAL "-l${archive_name}" OR NOT cflags STREQUAL "-I/usr/include/zorv_cpuinfo")
    message(FATAL_ERROR "installed under /usr, pkg-config gives '${cflags} ${libs}', not "
                        "'-I/usr/include/zorv_cpuinfo -l${archive_name}'")
endif()
check_paths(${usr_pc_dir} ${stage})

# The version, as the project declares it, for PKG_CHECK_MODULES and
# find_package alike: the .pc's, one major version up refused; and the
# package's version file beside its config in the multiarch directory.
file(STRINGS ${SOURCE_DIR}/CMakeLists.txt declared REGEX "^project\\(zorv_cpuinfo VERSION ")
string(REGEX REPLACE ".* VERSION ([0-9.]+) .*" "\\1" version "${declared}")
pkg_config(modversion ${usr_pc_dir} "" --modversion)
if(NOT version OR NOT modversion STREQUAL version)
    message(FATAL_ERROR "the .pc gives version '${modversion}', the project declares '${version}'")
endif()
string(REGEX REPLACE "\\..*" "" major "${version}")
math(EXPR next_major "${major} + 1")
pkg_config(at_least ${usr_pc_dir} "" --atleast-version=${major})
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=PKG_CONFIG_PATH PKG_CONFIG_LIBDIR=${usr_pc_dir}
                        pkg-config --atleast-version=${next_major} zorv_cpuinfo
                RESULT_VARIABLE newer_status)
if(newer_status EQUAL 0)
    message(FATAL_ERROR "pkg-config takes version ${version} for at least ${next_major}")
endif()
run(${CMAKE_COMMAND} -C ${CACHE} -DPACKAGES=zorv_cpuinfo -DCMAKE_PREFIX_PATH=${stage}/usr
    -S ${SOURCE_DIR}/tests/linking/downstream -B ${WORK_DIR}/usr-downstream)
file(STRINGS ${WORK_DIR}/usr-downstream/CMakeCache.txt found REGEX "^zorv_cpuinfo_DIR:")
string(FIND "${found}" "=${stage}/usr/${libdir}/cmake/zorv_cpuinfo" found_at)
if(found_at EQUAL -1)
    message(FATAL_ERROR "find_package(zorv_cpuinfo 1) found ${found}, not the staged /usr package")
endif()

# At a prefix of the user's, moved after the install.
set(moved_from ${WORK_DIR}/installed)
set(moved_to "${WORK_DIR}/moved here")
run(${CMAKE_COMMAND} --install ${WORK_DIR}/usr-build --prefix ${moved_from})
check_layout(${moved_from} ${libdir})
check_paths(${moved_from}/${libdir}/pkgconfig "")
file(RENAME ${moved_from} ${moved_to})
check_paths("${moved_to}/${libdir}/pkgconfig" "")

# Absolute directories inside the prefix (CMake's package allows no include
# directory inside the build tree, where this one would be).
set(absolute ${WORK_DIR}/absolute)
build_module(${WORK_DIR}/absolute-build -DCMAKE_INSTALL_PREFIX=${absolute}/prefix
             -DCMAKE_INSTALL_LIBDIR=${absolute}/prefix/lib64
             -DCMAKE_INSTALL_INCLUDEDIR=${absolute}/prefix/headers)
run(${CMAKE_COMMAND} --install ${WORK_DIR}/absolute-build)
check_layout(${absolute}/prefix lib64)
check_paths(${absolute}/prefix/lib64/pkgconfig "")

# A prefix that holds what pkg-config reads as a shell does (a space, a
# quote, #; CMake's own install script takes no double quote), with the
# library directory outside it, so that the file names the prefix by a path
# from its own place: every value is escaped.
set(odd "${WORK_DIR}/odd a#b")
build_module(${WORK_DIR}/odd-build "-DCMAKE_INSTALL_PREFIX=${odd}/in a#b/prefix"
             "-DCMAKE_INSTALL_LIBDIR=${odd}/elsewhere/lib")
run(${CMAKE_COMMAND} --install ${WORK_DIR}/odd-build)
file(READ "${odd}/elsewhere/lib/pkgconfig/zorv_cpuinfo.pc" odd_pc)
string(FIND "\n${odd_pc}" "\nprefix=\${pcfiledir}/../../../in\\ a\\#b/prefix\n" from_its_place)
if(from_its_place EQUAL -1)
    message(FATAL_ERROR "the file does not name the prefix from its own place:\n${odd_pc}")
endif()
check_paths("${odd}/elsewhere/lib/pkgconfig" "")

# A $ pkg-config hands to the user's shell bare: the install says so.
set(dollar "${WORK_DIR}/cost $5")
execute_process(COMMAND ${CMAKE_COMMAND} --install ${WORK_DIR}/odd-build --prefix "${dollar}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX REPLACE "[ \n]+" " " said "${err}")  # CMake wraps a warning
string(FIND "${said}" "pkg-config hands to its users' shells unescaped" warned)
if(NOT status EQUAL 0 OR warned EQUAL -1)
    message(FATAL_ERROR "an install under ${dollar} fails or does not warn of its $ "
                        "(${status}):\n${out}${err}")
endif()
message(STATUS "/usr (${libdir}): '${cflags} ${libs}'; moved and absolute: right paths")
