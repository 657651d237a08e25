# Emulates a platform whose C library has its own __assert13: builds the
# fixture library with the build's C compiler, before anything is checked or
# linked, and adds it to the link of every program and shared library, the
# configure-time checks included, as a C library is linked.
set(zorv_fixture_dir ${PROJECT_BINARY_DIR}/platform-fixture)
set(zorv_fixture_library ${zorv_fixture_dir}/libzorv_fixture_libc.so)
file(MAKE_DIRECTORY ${zorv_fixture_dir})
execute_process(
    COMMAND ${CMAKE_C_COMPILER} -std=c11 -O2 -Wall -Wextra -Werror -fPIC -shared
            -Wl,-soname,libzorv_fixture_libc.so -o ${zorv_fixture_library}
            ${CMAKE_CURRENT_LIST_DIR}/fixture_libc.c
    RESULT_VARIABLE zorv_fixture_status ERROR_VARIABLE zorv_fixture_errors)
if(NOT zorv_fixture_status EQUAL 0)
    message(FATAL_ERROR "Could not build the platform fixture:\n${zorv_fixture_errors}")
endif()
# Not as-needed: a C library is a dependency of everything linked against it.
# Only for the fixture, so that a target's own as-needed still holds for the
# libraries after it. Quoted: the flags are a command line, and the build
# directory may hold a space.
string(CONCAT zorv_fixture_link "-Wl,--push-state,--no-as-needed \"${zorv_fixture_library}\" "
                                "-Wl,--pop-state \"-Wl,-rpath,${zorv_fixture_dir}\"")
# Every kind of link CMake has flags for (an archive is no link), as CMake
# lists its variables, not a list of ours.
get_cmake_property(zorv_fixture_variables CACHE_VARIABLES)
set(zorv_fixture_kinds "")
foreach(zorv_fixture_variable IN LISTS zorv_fixture_variables)
    if(zorv_fixture_variable MATCHES "^CMAKE_([A-Z]+)_LINKER_FLAGS$"
       AND NOT CMAKE_MATCH_1 STREQUAL "STATIC")
        list(APPEND zorv_fixture_kinds ${CMAKE_MATCH_1})
    endif()
endforeach()
if(NOT "EXE" IN_LIST zorv_fixture_kinds OR NOT "SHARED" IN_LIST zorv_fixture_kinds)
    message(FATAL_ERROR "CMake lists the link kinds ${zorv_fixture_kinds}: no program or shared "
                        "library link to give the fixture to")
endif()
message(STATUS "cpuinfo tests: the platform fixture joins every link: ${zorv_fixture_kinds}")
foreach(kind IN LISTS zorv_fixture_kinds)
    string(APPEND CMAKE_${kind}_LINKER_FLAGS " ${zorv_fixture_link}")
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/fixture_libc.c
                                                     ${CMAKE_CURRENT_LIST_DIR}/fixture_libc.h)
