# A C library that links the module without what the README asks of it is
# told at configure, instead of meeting CMake's internal error at generate
# time and a build that links nothing, wherever its target stands and
# however link-time optimisation is asked for; and the lines it is told to
# add, added as they stand, make a shared library that needs no C++ runtime.
# LTO_LINKS says whether the row's toolchain can link link-time-optimised
# code at all; where it cannot, the lines for it are not built.
# Usage: cmake -DSOURCE_DIR=… -DWORK_DIR=… -DCACHE=… -DREADELF=… [-DSANITIZED=ON]
#              -DLTO_LINKS=YES|NO -P this
include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)
if(NOT LTO_LINKS MATCHES "^(YES|NO)$")
    message(FATAL_ERROR "LTO_LINKS must be YES or NO, not '${LTO_LINKS}'")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
# case | where the target stands | options, separated by spaces
set(cases
    "no-linker-language|.|-DZORV_C_LINKER_LANGUAGE=OFF -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=OFF"
    "no-linker-language-below|nested|-DZORV_C_LINKER_LANGUAGE=OFF -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=OFF -DZORV_C_IN_SUBDIRECTORY=ON"
    "lto-without-cxx|.|-DZORV_C_CXX_FOR_LTO=OFF -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON"
    "lto-for-release-below|nested|-DZORV_C_CXX_FOR_LTO=OFF -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=OFF -DCMAKE_BUILD_TYPE=Release -DCMAKE_INTERPROCEDURAL_OPTIMIZATION_RELEASE=ON -DZORV_C_IN_SUBDIRECTORY=ON")
foreach(case_row IN LISTS cases)
    string(REPLACE "|" ";" case_row "${case_row}")
    list(POP_FRONT case_row case where)
    separate_arguments(options UNIX_COMMAND "${case_row}")
    set(parent ${SOURCE_DIR}/tests/consumer/c_parent)
    cmake_path(ABSOLUTE_PATH where BASE_DIRECTORY ${parent} NORMALIZE OUTPUT_VARIABLE where)
    string(REGEX REPLACE "/$" "" where "${where}")
    set(configure ${CMAKE_COMMAND} -C ${CACHE} ${options} -DBUILD_SHARED_LIBS=ON
                  -DZORV_CPUINFO_SOURCE_DIR=${SOURCE_DIR} -S ${parent})
    execute_process(COMMAND ${configure} -B ${WORK_DIR}/${case}
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(REGEX REPLACE "\n *" " " told "${err}")
    if(status EQUAL 0 OR NOT told MATCHES "zorv_c links zorv::cpuinfo, .* in ${where}, where C\\+\\+ is not enabled")
        message(FATAL_ERROR "${case}: the C parent was not told at configure, in ${where} "
                            "(${status}):\n${out}\n${err}")
    endif()
    if(err MATCHES "CMAKE_CXX_CREATE_|support IPO")
        message(FATAL_ERROR "${case}: CMake's own error still shows:\n${err}")
    endif()
    message(STATUS "${case}: told at configure:\n${err}")

    if(case MATCHES "^lto-" AND NOT LTO_LINKS)
        message(STATUS "${case}: not built, as this toolchain links no link-time-optimised code")
        continue()
    endif()
    # The lines the message gives, added where it says.
    string(REGEX MATCHALL "\n +[a-z_]+\\([^\n]*\\)" lines "${err}")
    if(NOT lines)
        message(FATAL_ERROR "${case}: the message gives no line to add:\n${err}")
    endif()
    string(REPLACE ";" "" lines "${lines}")
    file(WRITE ${WORK_DIR}/${case}-fix.cmake "${lines}\n")
    run(${configure} -DZORV_C_FIX=${WORK_DIR}/${case}-fix.cmake -B ${WORK_DIR}/${case}-fixed)
    run(${CMAKE_COMMAND} --build ${WORK_DIR}/${case}-fixed)
    file(GLOB_RECURSE library ${WORK_DIR}/${case}-fixed/libzorv_c.so)
    # A sanitizer's checks in C++ code use the C++ ABI's type information.
    if(NOT SANITIZED)
        check_no_cxx_runtime(${library})
    endif()
    message(STATUS "${case}: fixed by the lines given:${lines}")
endforeach()
