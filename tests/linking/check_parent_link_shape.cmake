# One shape of a parent's target that links the module (CASE, from the
# table in CMakeLists.txt): EXPECTED told, it is stopped at configure with
# its target and directory (WHERE, relative to the parent) named, instead of
# meeting CMake's internal error at generate time or a link that misses the
# module's code, and the lines it is told, added as they stand, make a
# library that builds (and, a shared C one, needs no C++ runtime); EXPECTED
# quiet, where CMake itself configures and links it, it is not told, and
# builds; either way it then installs. TOLD_TARGET names the target told, where it
# is not the parent's library. LTO_LINKS says whether the row's toolchain links link-time-
# optimised code at all; where it cannot, such lines are not built.
# Usage: cmake -DCASE=… -DPARENT=c_parent|parent -DWHERE=… -DEXPECTED=told|quiet
#              -DOPTIONS="…" -DSOURCE_DIR=… -DWORK_DIR=… -DCACHE=… -DREADELF=…
#              [-DTOLD_TARGET=…] [-DSANITIZED=ON] -DLTO_LINKS=YES|NO -P this
cmake_policy(VERSION 3.14...3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../lib/steps.cmake)
if(NOT LTO_LINKS MATCHES "^(YES|NO)$")
    message(FATAL_ERROR "LTO_LINKS must be YES or NO, not '${LTO_LINKS}'")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
set(case ${CASE})
set(parent ${PARENT})
set(where ${WHERE})
set(expected ${EXPECTED})
separate_arguments(options UNIX_COMMAND "${OPTIONS}")
if(parent STREQUAL "parent")
    set(target zorv)
    set(fix_variable ZORV_FIX)
else()
    set(target zorv_c)
    set(fix_variable ZORV_C_FIX)
endif()
if(TOLD_TARGET)
    set(target ${TOLD_TARGET})
endif()
set(parent ${SOURCE_DIR}/tests/linking/${parent})
cmake_path(ABSOLUTE_PATH where BASE_DIRECTORY ${parent} NORMALIZE OUTPUT_VARIABLE where)
string(REGEX REPLACE "/$" "" where "${where}")
set(configure ${CMAKE_COMMAND} -C ${CACHE} -DBUILD_SHARED_LIBS=ON ${options}
              -DZORV_CPUINFO_SOURCE_DIR=${SOURCE_DIR} -S ${parent})
if(expected STREQUAL "told")
    execute_process(COMMAND ${configure} -B ${WORK_DIR}/${case}
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(REGEX REPLACE "\n *" " " told " ${err}")
    literal_regex(where_regex "${where}")
    if(status EQUAL 0 OR NOT told MATCHES " ${target}, in ${where_regex}, links zorv::cpuinfo"
       OR NOT told MATCHES " Add to ${where_regex}/CMakeLists.txt: ")
        message(FATAL_ERROR "${case}: ${target} was not told at configure, in ${where} "
                            "(${status}):\n${out}\n${err}")
    endif()
    if(err MATCHES "CMAKE_CXX_CREATE_|support IPO")
        message(FATAL_ERROR "${case}: CMake's own error still shows:\n${err}")
    endif()
    message(STATUS "${case}: told at configure:\n${err}")
    # The lines the message gives, added where it says.
    string(REGEX MATCHALL "\n +[a-z_]+\\([^\n]*\\)" lines "${err}")
    if(NOT lines)
        message(FATAL_ERROR "${case}: the message gives no line to add:\n${err}")
    endif()
    string(REPLACE ";" "" lines "${lines}")
    file(WRITE ${WORK_DIR}/${case}-fix.cmake "${lines}\n")
    list(APPEND configure -D${fix_variable}=${WORK_DIR}/${case}-fix.cmake)
endif()

set(build ${WORK_DIR}/${case}-built)
run(${configure} -B ${build})
if(run_output MATCHES "links zorv::cpuinfo")
    message(FATAL_ERROR "${case}: told where CMake itself configures it:\n${run_output}")
endif()
if(case MATCHES "^lto-" AND NOT LTO_LINKS)
    message(STATUS "${case}: not built, as this toolchain links no link-time-optimised code")
    return()
endif()
run(${CMAKE_COMMAND} --build ${build} --config Release)
literal_glob(build_glob ${build})
file(GLOB_RECURSE library ${build_glob}/lib${target}.so ${build_glob}/lib${target}.a
                          ${build_glob}/${target})
if(NOT library)
    message(FATAL_ERROR "${case}: no library built in ${build}")
endif()
# A sanitizer's checks in C++ code use the C++ ABI's type information.
if(NOT library MATCHES "\\.a$" AND target MATCHES "^zorv_c" AND NOT SANITIZED)
    check_no_cxx_runtime(${library})
endif()
# What the advice added installs with the parent's export set.
run(${CMAKE_COMMAND} --install ${build} --config Release --prefix ${WORK_DIR}/${case}-prefix)
if(expected STREQUAL "told")
    message(STATUS "${case}: fixed by the lines given:${lines}")
else()
    message(STATUS "${case}: not told, and built: ${library}")
endif()
