# A target that links the module's C++ objects from a directory without C++
# gets, at generate time, only CMake's "Missing variable is:
# CMAKE_CXX_CREATE_STATIC_LIBRARY" (or _SHARED_LIBRARY), and a build that then
# links nothing; with link-time optimisation, "CMake doesn't support IPO for
# current compiler". Said here instead, at the end of the parent's configure,
# for every such target in any directory, with the lines that fix it.
# Needs cmake_language(DEFER), CMake 3.19; older parents go without it.

# Appends to <advice variable> what each target of <directory> and below that
# needs a line to link the module lacks.
function(zorv_cpuinfo_advise_c_only_links directory configurations advice_variable)
    set(advice "${${advice_variable}}")
    get_directory_property(cxx_loaded DIRECTORY ${directory} DEFINITION CMAKE_CXX_COMPILER_LOADED)
    get_directory_property(targets DIRECTORY ${directory} BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        if(cxx_loaded)
            break()
        endif()
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
            continue()
        endif()
        get_target_property(links ${target} LINK_LIBRARIES)
        if(NOT links MATCHES "(^|[;:>,])(zorv::cpuinfo|zorv_cpuinfo)($|[;>,])")
            continue()
        endif()
        # Link-time optimisation asked for any configuration this build makes.
        set(optimised FALSE)
        foreach(suffix IN ITEMS "" ${configurations})
            if(suffix)
                string(TOUPPER "_${suffix}" suffix)
            endif()
            get_target_property(optimisation ${target} INTERPROCEDURAL_OPTIMIZATION${suffix})
            if(optimisation)
                set(optimised TRUE)
            endif()
        endforeach()
        get_target_property(linker_language ${target} LINKER_LANGUAGE)
        if(linker_language AND NOT optimised)
            continue()
        endif()

        string(APPEND advice "\n${target} links zorv::cpuinfo, whose objects are C++, in "
            "${directory}, where C++ is not enabled.")
        if(optimised)
            string(APPEND advice " With link-time optimisation CMake must know that the C++ "
                "compiler supports it, and so needs C++ enabled there; it then names the C++ "
                "runtime on the link line, which --as-needed drops, as the module uses none "
                "(a later --no-as-needed, -Wl,--no-as-needed in the linker flags among them, "
                "undoes that).")
        endif()
        string(APPEND advice " Add to ${directory}/CMakeLists.txt:\n")
        if(optimised)
            string(APPEND advice "  enable_language(CXX)\n")
        endif()
        string(APPEND advice "  set_target_properties(${target} PROPERTIES LINKER_LANGUAGE C)\n")
        if(optimised)
            string(APPEND advice "  target_link_options(${target} PRIVATE LINKER:--as-needed)\n")
        endif()
    endforeach()
    get_directory_property(subdirectories DIRECTORY ${directory} SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        zorv_cpuinfo_advise_c_only_links(${subdirectory} "${configurations}" advice)
    endforeach()
    set(${advice_variable} "${advice}" PARENT_SCOPE)
endfunction()

function(zorv_cpuinfo_check_c_only_links)
    set(advice "")
    zorv_cpuinfo_advise_c_only_links(${CMAKE_SOURCE_DIR}
        "${CMAKE_BUILD_TYPE};${CMAKE_CONFIGURATION_TYPES}" advice)
    if(advice)
        message(FATAL_ERROR "${advice}")
    endif()
endfunction()

if(NOT CMAKE_VERSION VERSION_LESS 3.19)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zorv_cpuinfo_check_c_only_links)
endif()
