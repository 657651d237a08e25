# A target that links the module's C++ objects from a directory without C++
# gets, at generate time, only CMake's "Missing variable is:
# CMAKE_CXX_CREATE_STATIC_LIBRARY" (or _SHARED_LIBRARY), and a build that then
# links nothing; with link-time optimisation, "CMake doesn't support IPO for
# current compiler". Said here, at the end of the parent's configure, instead.
# Needs cmake_language(DEFER), CMake 3.19; older parents go without it.
function(zorv_cpuinfo_find_c_only_links directory unlinked_variable optimised_variable)
    set(unlinked "")
    set(optimised "")
    get_directory_property(cxx_loaded DIRECTORY ${directory} DEFINITION CMAKE_CXX_COMPILER_LOADED)
    if(NOT cxx_loaded)
        get_directory_property(targets DIRECTORY ${directory} BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
                continue()
            endif()
            get_target_property(links ${target} LINK_LIBRARIES)
            if(NOT links MATCHES "(^|[;:>,])(zorv::cpuinfo|zorv_cpuinfo)($|[;>,])")
                continue()
            endif()
            get_target_property(linker_language ${target} LINKER_LANGUAGE)
            get_target_property(optimisation ${target} INTERPROCEDURAL_OPTIMIZATION)
            if(NOT linker_language)
                list(APPEND unlinked ${target})
            endif()
            if(optimisation)
                list(APPEND optimised ${target})
            endif()
        endforeach()
    endif()
    get_directory_property(subdirectories DIRECTORY ${directory} SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        zorv_cpuinfo_find_c_only_links(${subdirectory} unlinked_below optimised_below)
        list(APPEND unlinked ${unlinked_below})
        list(APPEND optimised ${optimised_below})
    endforeach()
    set(${unlinked_variable} "${unlinked}" PARENT_SCOPE)
    set(${optimised_variable} "${optimised}" PARENT_SCOPE)
endfunction()

function(zorv_cpuinfo_check_c_only_links)
    zorv_cpuinfo_find_c_only_links(${CMAKE_SOURCE_DIR} unlinked optimised)
    set(advice "")
    if(unlinked)
        list(JOIN unlinked ", " unlinked)
        string(APPEND advice "${unlinked} link(s) zorv::cpuinfo, whose objects are C++, in a "
            "directory without C++. The module needs no C++ runtime: link as C with\n"
            "  set_target_properties(<target> PROPERTIES LINKER_LANGUAGE C)\n")
    endif()
    if(optimised)
        list(JOIN optimised ", " optimised)
        string(APPEND advice "${optimised} link(s) zorv::cpuinfo with link-time optimisation "
            "in a directory without C++, where CMake cannot tell that the C++ compiler supports "
            "it: add enable_language(CXX) there\n")
    endif()
    if(advice)
        message(FATAL_ERROR "${advice}")
    endif()
endfunction()

if(NOT CMAKE_VERSION VERSION_LESS 3.19)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zorv_cpuinfo_check_c_only_links)
endif()
