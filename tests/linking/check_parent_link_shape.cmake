# One shape of a parent's target that links the module (a directory of
# link_shapes/: its configure arguments, and what configure must say). Told,
# the parent is stopped at configure with the whole message its files give,
# instead of meeting CMake's internal error at generate time or a link that
# misses the module's code; the lines it is told, added as they stand, make a
# configure that says nothing and a library that builds (and, a shared C one,
# needs no C++ runtime). Quiet, where CMake itself configures and links it,
# it builds. Either way it then installs. flow.txt names the target built and
# the parent's variable that takes the added lines. LTO_LINKS says whether
# the row's toolchain links link-time-optimised code at all; where it cannot,
# such lines are not built.
# Usage: cmake -DCASE_DIR=… -DSOURCE_DIR=… -DWORK_DIR=… -DCACHE=… -DPYTHON=…
#              -DREADELF=… [-DSANITIZED=ON] -DLTO_LINKS=YES|NO -P this
cmake_policy(VERSION 3.14...3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../lib/steps.cmake)
if(NOT LTO_LINKS MATCHES "^(YES|NO)$")
    message(FATAL_ERROR "LTO_LINKS must be YES or NO, not '${LTO_LINKS}'")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
get_filename_component(case ${CASE_DIR} NAME)
file(STRINGS ${CASE_DIR}/flow.txt flow)
foreach(line IN LISTS flow)
    string(REPLACE " " ";" line "${line}")
    list(POP_FRONT line key value)
    set(flow_${key} ${value})
endforeach()
set(runner ${PYTHON} ${SOURCE_DIR}/tests/lib/run_case.py)
set(cmake ${CMAKE_COMMAND} -C ${CACHE})

run(${runner} ${CASE_DIR} ${SOURCE_DIR} ${WORK_DIR} ${cmake})
set(build ${WORK_DIR}/build)
if(EXISTS ${CASE_DIR}/result.txt)
    # The lines the message gives, added where it says.
    file(READ ${WORK_DIR}/stderr.txt told)
    string(REGEX MATCHALL "\n +[a-z_]+\\([^\n]*\\)" lines "${told}")
    if(NOT lines)
        message(FATAL_ERROR "${case}: the message gives no line to add:\n${told}")
    endif()
    string(REPLACE ";" "" lines "${lines}")
    file(WRITE ${WORK_DIR}/fix.cmake "${lines}\n")
    set(build ${WORK_DIR}/mended/build)
    run(${runner} --after -D${flow_fix}=${WORK_DIR}/fix.cmake --clean
        ${CASE_DIR} ${SOURCE_DIR} ${WORK_DIR}/mended ${cmake})
endif()
if(case MATCHES "^lto-" AND NOT LTO_LINKS)
    message(STATUS "${case}: not built, as this toolchain links no link-time-optimised code")
    return()
endif()
run(${CMAKE_COMMAND} --build ${build} --config Release)
literal_glob(build_glob ${build})
file(GLOB_RECURSE library ${build_glob}/lib${flow_target}.so ${build_glob}/lib${flow_target}.a
                          ${build_glob}/${flow_target})
if(NOT library)
    message(FATAL_ERROR "${case}: no ${flow_target} built in ${build}")
endif()
# A sanitizer's checks in C++ code use the C++ ABI's type information.
if(NOT library MATCHES "\\.a$" AND flow_target MATCHES "^zorv_c" AND NOT SANITIZED)
    check_no_cxx_runtime(${library})
endif()
# What the advice added installs with the parent's export set.
run(${CMAKE_COMMAND} --install ${build} --config Release --prefix ${WORK_DIR}/prefix)
if(EXISTS ${CASE_DIR}/result.txt)
    message(STATUS "${case}: told, and mended by the lines given:${lines}")
else()
    message(STATUS "${case}: not told, and built: ${library}")
endif()
