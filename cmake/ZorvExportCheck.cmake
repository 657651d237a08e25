# SPDX-License-Identifier: MIT
# Installed with the module's package, and read by its entry: a library of
# the project that found the module and links it so that an export of the
# library would name zorv::cpuinfo (a static library's PRIVATE link passes on
# $<LINK_ONLY:zorv::cpuinfo>) is told, at the end of the project's
# configure, the line that keeps the module out of its package. Its users
# need nothing of the module's, whose objects are inside the library, and
# would otherwise fail to find zorv::cpuinfo. A warning: a library that is
# never exported links as it is. Needs cmake_language(DEFER), CMake 3.19.

# Appends to <advice variable> each library of <directory> and below whose
# link interface names the module outside $<BUILD_INTERFACE:...>.
function(_zorv_cpuinfo_exported_links directory advice_variable)
    set(advice "${${advice_variable}}")
    get_directory_property(targets DIRECTORY "${directory}" BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
        if(NOT type MATCHES "^(STATIC|SHARED|MODULE)_LIBRARY$" OR NOT links)
            continue()
        endif()
        string(REGEX REPLACE "\\$<BUILD_INTERFACE:[^>]*>" "" exported "${links}")
        if(exported MATCHES "(^|[;:<>,])zorv::cpuinfo($|[;:<>,])")
            string(APPEND advice "\n${target}, in ${directory}, links zorv::cpuinfo so that an "
                "export of it names zorv::cpuinfo, which its package's users do not find: "
                "they need nothing of the module's, whose objects are inside ${target}. If "
                "${target} is installed with an export set, link the module in "
                "${directory}/CMakeLists.txt so:\n"
                "  target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:zorv::cpuinfo>)\n")
        endif()
    endforeach()
    get_directory_property(subdirectories DIRECTORY "${directory}" SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        _zorv_cpuinfo_exported_links("${subdirectory}" advice)
    endforeach()
    set(${advice_variable} "${advice}" PARENT_SCOPE)
endfunction()

function(_zorv_cpuinfo_check_exported_links)
    set(advice "")
    _zorv_cpuinfo_exported_links("${CMAKE_SOURCE_DIR}" advice)
    if(advice)
        # Each entry starts a paragraph; the first needs no blank line above it.
        string(REGEX REPLACE "^\n" "" advice "${advice}")
        message(WARNING "${advice}")
    endif()
endfunction()

# Once, however often the package is found.
if(NOT CMAKE_VERSION VERSION_LESS 3.19)
    get_property(_zorv_cpuinfo_checks GLOBAL PROPERTY _ZORV_CPUINFO_EXPORT_CHECK)
    if(NOT _zorv_cpuinfo_checks)
        set_property(GLOBAL PROPERTY _ZORV_CPUINFO_EXPORT_CHECK ON)
        cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _zorv_cpuinfo_check_exported_links)
    endif()
    unset(_zorv_cpuinfo_checks)
endif()
