# A target that links the module's C++ objects from a directory without C++
# gets, at generate time, only CMake's "Missing variable is:
# CMAKE_CXX_CREATE_STATIC_LIBRARY" (or _SHARED_LIBRARY), and a build that then
# links nothing. Said here, at the end of the parent's configure, instead.
# Needs cmake_language(DEFER), CMake 3.19; older parents go without it.
function(zorv_cpuinfo_find_c_only_links directory result_variable)
    set(found "")
    get_directory_property(cxx_loaded DIRECTORY ${directory} DEFINITION CMAKE_CXX_COMPILER_LOADED)
    if(NOT cxx_loaded)
        get_directory_property(targets DIRECTORY ${directory} BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
                continue()
            endif()
            get_target_property(links ${target} LINK_LIBRARIES)
            get_target_property(linker_language ${target} LINKER_LANGUAGE)
            if(links MATCHES "(^|[;:>,])(zorv::cpuinfo|zorv_cpuinfo)($|[;>,])" AND NOT linker_language)
                list(APPEND found ${target})
            endif()
        endforeach()
    endif()
    get_directory_property(subdirectories DIRECTORY ${directory} SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        zorv_cpuinfo_find_c_only_links(${subdirectory} below)
        list(APPEND found ${below})
    endforeach()
    set(${result_variable} "${found}" PARENT_SCOPE)
endfunction()

function(zorv_cpuinfo_check_c_only_links)
    zorv_cpuinfo_find_c_only_links(${CMAKE_SOURCE_DIR} targets)
    if(targets)
        list(JOIN targets ", " targets)
        message(FATAL_ERROR
            "${targets} link(s) zorv::cpuinfo, whose objects are C++, in a directory without C++. "
            "The module needs no C++ runtime: link as C with\n"
            "  set_target_properties(<target> PROPERTIES LINKER_LANGUAGE C)\n"
            "or enable C++ in that directory (project(... C CXX) or enable_language(CXX)).")
    endif()
endfunction()

if(NOT CMAKE_VERSION VERSION_LESS 3.19)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zorv_cpuinfo_check_c_only_links)
endif()
