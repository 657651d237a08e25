# A C library that links the module without what the README asks of it is
# told at configure, instead of meeting CMake's internal error at generate
# time and a build that links nothing, wherever its target stands and
# however link-time optimisation is asked for; and the lines it is told to
# add, added as they stand, make a shared library that needs no C++ runtime.
# LTO_LINKS says whether the row's toolchain can link link-time-optimised
# code at all; where it cannot, the lines for it are not built.
# Usage: cmake -DSOURCE_DIR=… -DWORK_DIR=… -DCACHE=… -DREADELF=… [-DSANITIZED=ON]
#              -DLTO_LINKS=YES|NO -P this
cmake_policy(VERSION 3.14...3.25)
include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)
if(NOT LTO_LINKS MATCHES "^(YES|NO)$")
    message(FATAL_ERROR "LTO_LINKS must be YES or NO, not '${LTO_LINKS}'")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
# A C library in each shape it takes: static or shared, linking the module by
# generator expression, alias, name or through an INTERFACE library, in its
# top directory or below, with link-time optimisation asked in each way; and
# a C++ library that links it through an INTERFACE library, whose objects
# CMake passes on to no one; and a C library whose project enables C++ too,
# linked by the C++ driver with the README's as-needed line alone.
# case | parent | where the target stands | told, or quiet where CMake
# itself configures and links it as C | options, separated by spaces
set(no_language "-DZORV_C_LINKER_LANGUAGE=OFF -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=OFF")
set(lto "-DZORV_C_CXX_FOR_LTO=OFF -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON")
set(lto_release "-DZORV_C_CXX_FOR_LTO=OFF -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=OFF -DCMAKE_INTERPROCEDURAL_OPTIMIZATION_RELEASE=ON")
set(cases
    "no-linker-language|c_parent|.|told|${no_language}"
    "no-linker-language-below|c_parent|nested|told|${no_language} -DZORV_C_IN_SUBDIRECTORY=ON"
    "no-linker-language-static|c_parent|.|told|${no_language} -DBUILD_SHARED_LIBS=OFF"
    "no-linker-language-by-alias|c_parent|.|told|${no_language} -DZORV_C_LINK=alias"
    "no-linker-language-static-by-name-below|c_parent|nested|told|${no_language} -DZORV_C_LINK=name -DBUILD_SHARED_LIBS=OFF -DZORV_C_IN_SUBDIRECTORY=ON"
    "through-interface|c_parent|.|told|-DZORV_C_LINK=interface"
    "no-linker-language-multi-config|c_parent|.|told|${no_language} -G Ninja\\ Multi-Config"
    "lto-without-cxx|c_parent|.|told|${lto}"
    "lto-static-through-interface|c_parent|.|told|${lto} -DBUILD_SHARED_LIBS=OFF -DZORV_C_LINK=interface"
    "lto-for-release-below|c_parent|nested|told|${lto_release} -DCMAKE_BUILD_TYPE=Release -DZORV_C_IN_SUBDIRECTORY=ON"
    "lto-for-another-build-type|c_parent|.|quiet|${lto_release} -DCMAKE_BUILD_TYPE=Debug"
    "lto-for-release-multi-config|c_parent|.|quiet|${lto_release} -G Ninja\\ Multi-Config"
    "cxx-through-interface|parent|.|told|-DZORV_THROUGH_INTERFACE=ON"
    "c-and-cxx-project-as-needed|c_parent|.|quiet|${no_language} -DZORV_C_ENABLE_CXX=ON")
set(told_count 0)
set(quiet_count 0)
foreach(case_row IN LISTS cases)
    string(REPLACE "|" ";" case_row "${case_row}")
    list(POP_FRONT case_row case parent where expected)
    separate_arguments(options UNIX_COMMAND "${case_row}")
    if(parent STREQUAL "parent")
        set(target zorv)
        set(fix_variable ZORV_FIX)
    else()
        set(target zorv_c)
        set(fix_variable ZORV_C_FIX)
    endif()
    set(parent ${SOURCE_DIR}/tests/consumer/${parent})
    cmake_path(ABSOLUTE_PATH where BASE_DIRECTORY ${parent} NORMALIZE OUTPUT_VARIABLE where)
    string(REGEX REPLACE "/$" "" where "${where}")
    set(configure ${CMAKE_COMMAND} -C ${CACHE} -DBUILD_SHARED_LIBS=ON ${options}
                  -DZORV_CPUINFO_SOURCE_DIR=${SOURCE_DIR} -S ${parent})
    if(expected STREQUAL "told")
        execute_process(COMMAND ${configure} -B ${WORK_DIR}/${case}
            RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
        string(REGEX REPLACE "\n *" " " told " ${err}")
        if(status EQUAL 0 OR NOT told MATCHES " ${target}, in ${where}, links zorv::cpuinfo")
            message(FATAL_ERROR "${case}: the C parent was not told at configure, in ${where} "
                                "(${status}):\n${out}\n${err}")
        endif()
        if(err MATCHES "CMAKE_CXX_CREATE_|support IPO")
            message(FATAL_ERROR "${case}: CMake's own error still shows:\n${err}")
        endif()
        message(STATUS "${case}: told at configure:\n${err}")
        math(EXPR told_count "${told_count} + 1")
        # The lines the message gives, added where it says.
        string(REGEX MATCHALL "\n +[a-z_]+\\([^\n]*\\)" lines "${err}")
        if(NOT lines)
            message(FATAL_ERROR "${case}: the message gives no line to add:\n${err}")
        endif()
        string(REPLACE ";" "" lines "${lines}")
        file(WRITE ${WORK_DIR}/${case}-fix.cmake "${lines}\n")
        list(APPEND configure -D${fix_variable}=${WORK_DIR}/${case}-fix.cmake)
    else()
        math(EXPR quiet_count "${quiet_count} + 1")
    endif()

    set(build ${WORK_DIR}/${case}-built)
    run(${configure} -B ${build})
    if(run_output MATCHES "links zorv::cpuinfo")
        message(FATAL_ERROR "${case}: told where CMake itself configures it:\n${run_output}")
    endif()
    if(case MATCHES "^lto-" AND NOT LTO_LINKS)
        message(STATUS "${case}: not built, as this toolchain links no link-time-optimised code")
        continue()
    endif()
    run(${CMAKE_COMMAND} --build ${build} --config Release)
    file(GLOB_RECURSE library ${build}/lib${target}.so ${build}/lib${target}.a)
    if(NOT library)
        message(FATAL_ERROR "${case}: no library built in ${build}")
    endif()
    # A sanitizer's checks in C++ code use the C++ ABI's type information.
    if(library MATCHES "\\.so$" AND target STREQUAL "zorv_c" AND NOT SANITIZED)
        check_no_cxx_runtime(${library})
    endif()
    if(expected STREQUAL "told")
        message(STATUS "${case}: fixed by the lines given:${lines}")
    else()
        message(STATUS "${case}: not told, and built: ${library}")
    endif()
endforeach()
message(STATUS "${told_count} shapes told, ${quiet_count} left alone as CMake leaves them")
