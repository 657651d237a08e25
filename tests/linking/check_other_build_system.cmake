# A C library built without CMake takes the module in, as the README says:
# with GNU Make or Meson, from the sources by the README's recipe, or from the
# installed package by pkg-config alone; shared or static, with a program
# that links it. Then: the program runs; it and the library need only the C
# library; neither exports a symbol that the module's objects define; and
# __assert13 is the C library's own where it has one (no stand-in built or
# linked), the stand-in where it has none.
#   BUILD_SYSTEM: make | meson     FROM: recipe | pkg-config | subproject
#   (Meson's CMake module, from subprojects/)
#   LINKAGE: shared | static
#   TOOLS: a file that sets CC, CXX, AR, CFLAGS, CXXFLAGS, LDFLAGS and
#   SHARED_LDFLAGS, the row's compilers and flags, and
#   LINK_IN_COMPILER_FLAGS, the emulated C library's link, which Make is
#   given in the compilers' flags
#   OPTIMISED: yes or no, for g++ builds, whether the module's code is
#   optimised; empty: not checked
#   MODULE_BUILD: for pkg-config, the module's own build, installed here
#   staged under DESTDIR at a prefix it is not found at
#   SOURCE_DIR, WORK_DIR, EMULATOR, READELF, STAND_IN_ASSERT13, and for reading
#   the module's objects LINK_COMMAND_FILE (see tests/lib/built.py)
cmake_policy(VERSION 3.14...3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../lib/steps.cmake)
include(${TOOLS})
file(REMOVE_RECURSE ${WORK_DIR})
set(projects_dir ${SOURCE_DIR}/tests/linking)
set(build ${WORK_DIR}/build)
file(MAKE_DIRECTORY ${build})
set(environment "")


if(FROM STREQUAL "pkg-config")
    set(stage ${WORK_DIR}/stage)
    run(${CMAKE_COMMAND} -E env DESTDIR=${stage}
        ${CMAKE_COMMAND} --install ${MODULE_BUILD} --prefix /zorv-cpuinfo-prefix)
    literal_glob(stage_glob ${stage})
    file(GLOB_RECURSE pc_file ${stage_glob}/*/zorv_cpuinfo.pc)
    zorv_archive_name(archive_name ${MODULE_BUILD})
    file(GLOB_RECURSE archive ${stage_glob}/*/lib${archive_name}.a)
    if(NOT pc_file OR NOT archive)
        message(FATAL_ERROR "the module's install holds no pkg-config file or archive:\n${run_output}")
    endif()
    get_filename_component(pc_dir ${pc_file} DIRECTORY)
    # Only this package, whatever the machine has: a cross build's, for one.
    list(APPEND environment --unset=PKG_CONFIG_PATH PKG_CONFIG_LIBDIR=${pc_dir}
                            PKG_CONFIG_SYSROOT_DIR=)
    # The include directory, and nothing else for the compiler: one option.
    run(${CMAKE_COMMAND} -E env ${environment} pkg-config --cflags zorv_cpuinfo)
    if(NOT run_output MATCHES "^-I([\\].|[^ \\])+/include/zorv_cpuinfo *\n?$")
        message(FATAL_ERROR "pkg-config --cflags gives more than the include directory: ${run_output}")
    endif()
    run(${CMAKE_COMMAND} -E env ${environment} pkg-config --cflags --libs zorv_cpuinfo)
    # As the shell reads it: pkg-config escapes spaces and brackets.
    string(REGEX REPLACE "\\\\(.)" "\\1" unescaped "${run_output}")
    string(FIND "${unescaped}" "-I${stage}/" staged_at)
    if(NOT staged_at EQUAL 0 OR run_output MATCHES "-I/zorv-cpuinfo-prefix")
        message(FATAL_ERROR "the staged package does not name its own place: ${run_output}")
    endif()
    message(STATUS "pkg-config --cflags --libs zorv_cpuinfo: ${run_output}")
    # What the library takes in: the archive's members.
    file(MAKE_DIRECTORY ${WORK_DIR}/members)
    run(${AR} x ${archive} WORKING_DIRECTORY ${WORK_DIR}/members)
    literal_glob(members ${WORK_DIR}/members)
    file(GLOB module_objects ${members}/*.o)
endif()

literal_glob(build_glob ${build})
# The C library's link: for Make in the compilers' flags, for Meson, which
# links with LDFLAGS alone, in the linker's.
if(LINK_IN_COMPILER_FLAGS)
    foreach(variable IN ITEMS LDFLAGS SHARED_LDFLAGS)
        string(REPLACE "${LINK_IN_COMPILER_FLAGS}" "" ${variable} "${${variable}}")
    endforeach()
    if(BUILD_SYSTEM STREQUAL "make")
        set(link_in CFLAGS CXXFLAGS)
    else()
        set(link_in LDFLAGS SHARED_LDFLAGS)
    endif()
    foreach(variable IN LISTS link_in)
        string(APPEND ${variable} " ${LINK_IN_COMPILER_FLAGS}")
    endforeach()
endif()
if(BUILD_SYSTEM STREQUAL "make")
    # Make splits a path at its spaces: the paths it handles are relative to
    # the build directory, the repository as cpuinfo/ there, as the README
    # has it, and the projects' sources linked in beside it.
    file(CREATE_LINK ${SOURCE_DIR} ${build}/cpuinfo SYMBOLIC)
    file(CREATE_LINK ${projects_dir} ${build}/projects SYMBOLIC)
    set(arguments FROM=${FROM} LINKAGE=${LINKAGE} PROJECTS_DIR=projects "CC=${CC}"
                  "CXX=${CXX}" "AR=${AR}" "CFLAGS=${CFLAGS}" "CXXFLAGS=${CXXFLAGS}"
                  "LDFLAGS=${LDFLAGS}" "SHARED_LDFLAGS=${SHARED_LDFLAGS}")
    if(FROM STREQUAL "recipe")
        read_recipe(recipe make make)
        file(WRITE ${build}/recipe.mk "${recipe}")
        list(APPEND arguments RECIPE=recipe.mk)
    endif()
    if(FROM STREQUAL "pkg-config")
        # pkg-config escapes a space or a bracket for the shell, not a
        # parenthesis: the staged package, too, by a path relative to here.
        file(CREATE_LINK ${stage} ${build}/stage SYMBOLIC)
        file(RELATIVE_PATH pc_dir_from_stage ${stage} ${pc_dir})
        set(environment --unset=PKG_CONFIG_PATH PKG_CONFIG_LIBDIR=stage/${pc_dir_from_stage}
                        PKG_CONFIG_SYSROOT_DIR=)
    endif()
    # CPPFLAGS from the environment, as a package build exports it: the
    # Makefile adds the header's directory to it.
    run(${CMAKE_COMMAND} -E env ${environment} "CPPFLAGS=${CPPFLAGS}"
        make -C ${build} -f ${projects_dir}/make_parent/Makefile ${arguments})
    if(BLHC)
        # The build log as dpkg-buildpackage writes it, checked for every
        # hardening flag; and once more without the fortify flag, which blhc
        # must then miss, so that it is seen reading the compiles.
        execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE architecture
                        OUTPUT_STRIP_TRAILING_WHITESPACE)
        set(log "dpkg-buildpackage: info: host architecture ${architecture}\n${run_output}")
        file(WRITE ${WORK_DIR}/build.log "${log}")
        # Debian's GCC makes position-independent programs unasked, so its
        # flags name no -fPIE, which blhc 0.13 asks for under --all all the
        # same: not asked for, and read from the program instead.
        set(blhc ${BLHC} --all --ignore-flag -fPIE --ignore-flag -pie)
        run(${blhc} ${WORK_DIR}/build.log)
        zorv_built(facts program ${build}/program)
        if(NOT "pie" IN_LIST facts OR NOT "bind-now" IN_LIST facts OR NOT "relro" IN_LIST facts)
            message(FATAL_ERROR "the program is not position-independent, bound now and relro: ${facts}")
        endif()
        string(REPLACE "-D_FORTIFY_SOURCE=2" "" unfortified "${log}")
        file(WRITE ${WORK_DIR}/unfortified.log "${unfortified}")
        execute_process(COMMAND ${blhc} ${WORK_DIR}/unfortified.log
                        RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
        if(status EQUAL 0 OR NOT said MATCHES "CPPFLAGS missing")
            message(FATAL_ERROR "blhc does not miss the fortify flag taken out of the log "
                                "(${status}), so it read no compile:\n${said}")
        endif()
        message(STATUS "blhc --all passes the build log, and misses the fortify flag taken out")
    endif()
    if(FROM STREQUAL "recipe")
        file(GLOB_RECURSE module_objects ${build_glob}/cpuinfo-objects/*.o)
    endif()
    set(program ${build}/program)
elseif(BUILD_SYSTEM STREQUAL "meson")
    set(source ${WORK_DIR}/source)
    file(COPY ${projects_dir}/meson_parent/ DESTINATION ${source})
    file(COPY ${projects_dir}/c_parent/library.c DESTINATION ${source}/c_parent)
    file(COPY ${projects_dir}/downstream/uses_c_parent.c DESTINATION ${source}/downstream)
    if(FROM STREQUAL "recipe")
        read_recipe(recipe meson meson)
        # The repository's path as a Meson string: its ' and \ escaped.
        string(REPLACE "\\" "\\\\" meson_source_dir "${SOURCE_DIR}")
        string(REPLACE "'" "\\'" meson_source_dir "${meson_source_dir}")
        if(NOT recipe MATCHES "^cpuinfo_dir = '[^'\n]*'\n")
            message(FATAL_ERROR "the README's Meson recipe does not begin with cpuinfo_dir: ${recipe}")
        endif()
        string(FIND "${recipe}" "\n" first_line_end)
        string(SUBSTRING "${recipe}" ${first_line_end} -1 recipe)
        string(PREPEND recipe "cpuinfo_dir = '${meson_source_dir}'")
        file(WRITE ${source}/cpuinfo_recipe/meson.build "${recipe}")
    elseif(FROM STREQUAL "subproject")
        read_recipe(recipe meson-subproject meson)
        file(WRITE ${source}/cpuinfo_recipe/meson.build "${recipe}")
        file(MAKE_DIRECTORY ${source}/subprojects)
        file(CREATE_LINK ${SOURCE_DIR} ${source}/subprojects/cpuinfo SYMBOLIC)
    endif()
    # Meson takes the compilers and flags from the environment, as users give
    # them; plain, so that it adds no flags of its own, and not as-needed, so
    # that a runtime the library were given would show among its needs;
    # static libraries not position-independent unless they ask, as the
    # recipe's must for a shared library to take them in.
    run(${CMAKE_COMMAND} -E env ${environment} "CC=${CC}" "CXX=${CXX}" "AR=${AR}"
        "CPPFLAGS=${CPPFLAGS}" "CFLAGS=${CFLAGS}" "CXXFLAGS=${CXXFLAGS}" "LDFLAGS=${LDFLAGS}"
        meson setup --buildtype=plain -Db_asneeded=false -Db_staticpic=false -Ddefault_library=${LINKAGE}
        -Dfrom=${FROM} ${build} ${source})
    # The README's lines configure without a warning.
    string(FIND "${run_output}" "WARNING" warned)
    if(NOT warned EQUAL -1)
        message(FATAL_ERROR "meson setup warns, from ${FROM}:\n${run_output}")
    endif()
    run(meson compile -C ${build})
    # A subproject follows the project's build type: unoptimised in a debug
    # build, optimised in a release one, as the module's command shows.
    if(FROM STREQUAL "subproject")
        foreach(type_level IN ITEMS "debug|-O0" "release|-O3")
            string(REPLACE "|" ";" type_level "${type_level}")
            list(POP_FRONT type_level type level)
            run(${CMAKE_COMMAND} -E env ${environment} "CC=${CC}" "CXX=${CXX}"
                meson setup --buildtype=${type} -Dfrom=${FROM} ${WORK_DIR}/${type} ${source})
            zorv_built(command source-command ${WORK_DIR}/${type}/compile_commands.json
                       ${source}/subprojects/cpuinfo/main/cpuinfo.cpp)
            separate_arguments(arguments UNIX_COMMAND "${command}")
            set(levels ${arguments})
            list(FILTER levels INCLUDE REGEX "^-O")
            list(POP_BACK levels last_level)
            if(NOT last_level STREQUAL level)
                message(FATAL_ERROR "a ${type} build compiles the module at ${last_level}, not "
                                    "${level}: ${command}")
            endif()
        endforeach()
        message(STATUS "the subproject follows the build type: debug -O0, release -O3")
    endif()
    if(FROM STREQUAL "recipe")
        file(GLOB_RECURSE module_objects ${build_glob}/cpuinfo_recipe/*.o)
    elseif(FROM STREQUAL "subproject")
        file(GLOB_RECURSE module_objects ${build_glob}/subprojects/cpuinfo/*.o)
    endif()
    set(program ${build}/program)
else()
    message(FATAL_ERROR "unknown BUILD_SYSTEM '${BUILD_SYSTEM}'")
endif()
if(LINKAGE STREQUAL "shared")
    file(GLOB library ${build_glob}/libzorv_c.so)
else()
    file(GLOB library ${build_glob}/libzorv_c.a)
endif()
if(NOT library OR NOT module_objects)
    message(FATAL_ERROR "no library or no module objects in ${build}: '${library}' '${module_objects}'")
endif()

# A static library taken in from the sources holds the module's code itself,
# not only the build's own archive of it (which is not installed): each of
# the module's objects is among its members (by path, in Meson's thin one).
if(LINKAGE STREQUAL "static" AND NOT FROM STREQUAL "pkg-config")
    zorv_built(members archive-members ${AR} ${library})
    foreach(object IN LISTS module_objects)
        get_filename_component(object_name ${object} NAME)
        if(NOT object_name IN_LIST members)
            message(FATAL_ERROR "${library} does not hold the module's ${object_name}: ${members}")
        endif()
    endforeach()
    message(STATUS "${library} holds the module's code: ${members}")
endif()

# The program runs.
separate_arguments(emulator UNIX_COMMAND "${EMULATOR}")
run(${emulator} ${program})
if(NOT run_output STREQUAL "empty description through the C parent\n")
    message(FATAL_ERROR "the program printed: ${run_output}")
endif()

# What the module's objects define and leave undefined, as the other checks
# read them: __assert13 among the undefined where the code still refers to
# it (g++ -O2 folds the check away).
set(FILES ${module_objects})
zorv_module_names(module_names module_undefined)
# Optimised by g++, the module's code folds the length check: no strlen.
# ("no" is false to if(): compared as text.)
if(NOT "${OPTIMISED}" STREQUAL "")
    if("strlen" IN_LIST module_undefined)
        set(optimised no)
    else()
        set(optimised yes)
    endif()
    if(NOT optimised STREQUAL OPTIMISED)
        message(FATAL_ERROR "the module's code is optimised: ${optimised}, where it should be: "
                            "${OPTIMISED} (it calls: ${module_undefined})")
    endif()
endif()
expect_stand_in("${module_names}" "the module's objects (${module_objects})")

# Each file linked against the C library: what it needs, and what it exports.
# The module's code is in the shared library, or in the program that links
# the static one; the library must export its entry, and the program import
# at least what it calls, so that an empty table cannot pass.
set(linked ${program})
set(holder ${program})
if(LINKAGE STREQUAL "shared")
    list(APPEND linked ${library})
    set(holder ${library})
endif()
foreach(file IN LISTS linked)
    check_no_cxx_runtime(${file} ONLY libzorv_c.so libzorv_fixture_libc.so)
    if(NOT needed_libraries)
        continue()  # static: checked for the module's code and no C++ runtime's
    endif()
    zorv_dynamic_symbols(${file} exported imported)
    foreach(name IN LISTS exported)
        if(name IN_LIST module_names)
            message(FATAL_ERROR "${file} exports ${name}, which the module defines")
        endif()
    endforeach()
    if(file STREQUAL library AND NOT "zorv_c_description_length" IN_LIST exported)
        message(FATAL_ERROR "${file} does not export its entry: ${exported}")
    elseif(NOT imported)
        message(FATAL_ERROR "${file} imports nothing, so its dynamic symbols were not read")
    endif()
    if(file STREQUAL holder AND NOT STAND_IN_ASSERT13)
        zorv_built(table symbols ${file})
        foreach(symbol IN LISTS table)
            zorv_symbol_fields("${symbol}" symbol)
            if(symbol_NAME STREQUAL "__assert13" AND NOT symbol_SECTION MATCHES "^(UND|ABS)$")
                message(FATAL_ERROR "${file} defines an __assert13 where the C library has its own")
            endif()
        endforeach()
        if("__assert13" IN_LIST module_undefined AND NOT "__assert13" IN_LIST imported)
            message(FATAL_ERROR "${file} does not import the C library's __assert13")
        endif()
    endif()
    message(STATUS "${file} needs ${needed_libraries} and exports none of ${module_names}")
endforeach()
message(STATUS "${BUILD_SYSTEM} from ${FROM}, ${LINKAGE}: runs, needs only the C library, "
               "exports nothing of the module's; stand-in: ${STAND_IN_ASSERT13}")
