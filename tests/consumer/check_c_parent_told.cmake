# A C library that links the module without what the README asks of it is
# told at configure, instead of meeting CMake's internal error at generate
# time and a build that links nothing: without a linker language, and with
# link-time optimisation but no C++ enabled.
# Usage: cmake -DSOURCE_DIR=… -DWORK_DIR=… -DCACHE=… -P this
file(REMOVE_RECURSE ${WORK_DIR})
foreach(case IN ITEMS no-linker-language lto-without-cxx)
    if(case STREQUAL "no-linker-language")
        set(options -DZORV_C_LINKER_LANGUAGE=OFF -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=OFF)
        set(told "zorv_c link\\(s\\) zorv::cpuinfo, whose objects are C\\+\\+.*LINKER_LANGUAGE C")
    else()
        set(options -DZORV_C_CXX_FOR_LTO=OFF -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON)
        set(told "zorv_c link\\(s\\) zorv::cpuinfo with link-time optimisation.*enable_language\\(CXX\\)")
    endif()
    execute_process(
        COMMAND ${CMAKE_COMMAND} -C ${CACHE} ${options} -DZORV_CPUINFO_SOURCE_DIR=${SOURCE_DIR}
                -S ${SOURCE_DIR}/tests/consumer/c_parent -B ${WORK_DIR}/${case}
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(status EQUAL 0 OR NOT err MATCHES "${told}")
        message(FATAL_ERROR "${case}: the C parent was not told at configure (${status}):\n${out}\n${err}")
    endif()
    if(err MATCHES "CMAKE_CXX_CREATE_|support IPO")
        message(FATAL_ERROR "${case}: CMake's own error still shows:\n${err}")
    endif()
    message(STATUS "${case}: told at configure:\n${err}")
endforeach()
