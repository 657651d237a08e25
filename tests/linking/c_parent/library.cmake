# The C library's target, in the directory that includes this, linking the
# module as ZORV_C_LINK says: build-interface (as the README does), alias,
# name, or through INTERFACE libraries of the parent's own: interface (one),
# interface-two-levels, interface-cycle (two that name each other, beside
# the module linked as the README has it),
# interface-if-debug (only in Debug builds), or
# program-through-interface (the library as the README has it, and a
# program beside it, zorv_c_program, through one).
add_library(zorv_c ${CMAKE_CURRENT_LIST_DIR}/library.c)
if(ZORV_C_LINK STREQUAL "build-interface")
    target_link_libraries(zorv_c PRIVATE $<BUILD_INTERFACE:zorv::cpuinfo>)
elseif(ZORV_C_LINK STREQUAL "alias")
    target_link_libraries(zorv_c PRIVATE zorv::cpuinfo)
elseif(ZORV_C_LINK STREQUAL "name")
    target_link_libraries(zorv_c PRIVATE zorv_cpuinfo)
elseif(ZORV_C_LINK MATCHES "interface")
    add_library(zorv_c_dependencies INTERFACE)
    if(ZORV_C_LINK STREQUAL "interface-two-levels")
        add_library(zorv_c_platform INTERFACE)
        target_link_libraries(zorv_c_platform INTERFACE zorv::cpuinfo)
        target_link_libraries(zorv_c_dependencies INTERFACE zorv_c_platform)
    elseif(ZORV_C_LINK STREQUAL "interface-cycle")
        # Each names the other, as CMake allows, and neither the module: the
        # library links that itself, as the README has it.
        add_library(zorv_c_platform INTERFACE)
        target_link_libraries(zorv_c_platform INTERFACE zorv_c_dependencies)
        target_link_libraries(zorv_c_dependencies INTERFACE zorv_c_platform)
        target_link_libraries(zorv_c PRIVATE $<BUILD_INTERFACE:zorv::cpuinfo>)
        # A library of the project's that links only the loop: the check
        # follows it round, and must come back.
        add_library(zorv_c_loop_user STATIC ${CMAKE_CURRENT_LIST_DIR}/../downstream/uses_c_parent.c)
        target_link_libraries(zorv_c_loop_user PRIVATE zorv_c_dependencies)
    else()
        target_link_libraries(zorv_c_dependencies INTERFACE zorv::cpuinfo)
    endif()
    if(ZORV_C_LINK STREQUAL "program-through-interface")
        target_link_libraries(zorv_c PRIVATE $<BUILD_INTERFACE:zorv::cpuinfo>)
        add_executable(zorv_c_program ${CMAKE_CURRENT_LIST_DIR}/program.c)
        target_link_libraries(zorv_c_program PRIVATE zorv_c_dependencies)
    elseif(ZORV_C_LINK STREQUAL "interface-if-debug")
        target_link_libraries(zorv_c PRIVATE $<BUILD_INTERFACE:$<$<CONFIG:Debug>:zorv_c_dependencies>>)
    else()
        target_link_libraries(zorv_c PRIVATE $<BUILD_INTERFACE:zorv_c_dependencies>)
    endif()
else()
    message(FATAL_ERROR "ZORV_C_LINK: '${ZORV_C_LINK}'")
endif()
if(ZORV_C_LINKER_LANGUAGE)
    set_target_properties(zorv_c PROPERTIES LINKER_LANGUAGE C)
endif()
foreach(linked IN ITEMS zorv_c zorv_c_program)
    if(NOT TARGET ${linked})
        continue()
    endif()
    if(CMAKE_CXX_COMPILER_LOADED)
        # Enabled, C++ puts its runtime on the link line; as-needed keeps it
        # only if anything uses it.
        target_link_options(${linked} PRIVATE LINKER:--as-needed)
    else()
        target_link_options(${linked} PRIVATE LINKER:--no-as-needed)
    endif()
endforeach()
if(ZORV_C_FIX)
    include(${ZORV_C_FIX})
endif()
# Installed wherever it links the module inside $<BUILD_INTERFACE:>, as the
# README does and the check's advice adds.
include(${CMAKE_CURRENT_LIST_DIR}/../install_parent.cmake)
if(ZORV_C_LINK MATCHES "^(build-interface|interface.*)$")
    zorv_install_parent(zorv_c)
endif()
