# SPDX-License-Identifier: MIT
# Two ways a parent's target can fail to link the module, said here at the
# end of the parent's configure, for every such target in any directory,
# with the lines that fix it, instead of what CMake gives:
# - linked from a directory without C++, the module's C++ objects get, at
#   generate time, only "Missing variable is: CMAKE_CXX_CREATE_STATIC_LIBRARY"
#   (or _SHARED_LIBRARY) and a build that links nothing; with link-time
#   optimisation, "CMake doesn't support IPO for current compiler";
# - linked only through an INTERFACE library, it passes on its include
#   directory but not its objects, which go only into a target that links it
#   directly: the link then misses the module's code.
# Needs cmake_language(DEFER), CMake 3.19; older parents go without it.

# Sets <result variable> to how <target>'s <property> reaches the module:
# "direct" where it names it (by name or alias, under any generator
# expression, a condition's included), the name of an INTERFACE library of
# the parent's that reaches it, through any number of others, or "". Every
# name in the links is read, whatever expression holds it: a link that only
# some configurations take can still miss the module's code in those.
function(zorv_cpuinfo_module_link target property result_variable)
    get_target_property(links ${target} ${property})
    set(result "")
    if(links)
        # The names, out of $<...:...> and lists: "::" belongs to a name.
        string(REPLACE "::" "@@" names "${links}")
        string(REGEX REPLACE "[$<>,:]" ";" names "${names}")
        string(REPLACE "@@" "::" names "${names}")
        list(REMOVE_DUPLICATES names)
        set(seen ${ARGN} ${target})
        foreach(name IN LISTS names)
            if(name STREQUAL "zorv::cpuinfo" OR name STREQUAL "zorv_cpuinfo")
                set(result direct)
                break()
            endif()
        endforeach()
        foreach(name IN LISTS names)
            if(result OR NOT TARGET "${name}" OR name IN_LIST seen)
                continue()
            endif()
            get_target_property(name_type "${name}" TYPE)
            if(name_type STREQUAL "INTERFACE_LIBRARY")
                zorv_cpuinfo_module_link("${name}" INTERFACE_LINK_LIBRARIES through ${seen})
                if(through)
                    set(result "${name}")
                endif()
            endif()
        endforeach()
    endif()
    set(${result_variable} "${result}" PARENT_SCOPE)
endfunction()

# Appends to <advice variable> what each target of <directory> and below
# lacks to link the module; <optimisation properties>: those that ask for
# link-time optimisation where CMake checks its support.
function(zorv_cpuinfo_advise_links directory optimisation_properties languages advice_variable)
    set(advice "${${advice_variable}}")
    get_directory_property(cxx_loaded DIRECTORY ${directory} DEFINITION CMAKE_CXX_COMPILER_LOADED)
    get_directory_property(targets DIRECTORY ${directory} BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
            continue()
        endif()
        zorv_cpuinfo_module_link(${target} LINK_LIBRARIES link)
        if(NOT link)
            continue()
        endif()
        set(optimised FALSE)
        foreach(property IN LISTS optimisation_properties)
            get_target_property(optimisation ${target} ${property})
            if(optimisation)
                set(optimised TRUE)
            endif()
        endforeach()
        get_target_property(linker_language ${target} LINKER_LANGUAGE)
        set(through_interface FALSE)
        if(NOT link STREQUAL "direct")
            set(through_interface TRUE)
        endif()
        # Without C++ here, the direct link the fix adds needs C as well, and
        # link-time optimisation needs C++ enabled for CMake's check of it.
        set(needs_c FALSE)
        set(needs_cxx_for_lto FALSE)
        if(languages AND NOT cxx_loaded AND (NOT linker_language OR optimised))
            set(needs_c TRUE)
            set(needs_cxx_for_lto ${optimised})
        endif()
        if(NOT through_interface AND NOT needs_c)
            continue()
        endif()

        string(APPEND advice "\n${target}, in ${directory}, links zorv::cpuinfo")
        if(through_interface)
            string(APPEND advice " only through the INTERFACE library ${link}, which passes "
                "on its include directory but not its objects: those go only into a target "
                "that links it directly, so the link would miss the module's code.")
        else()
            string(APPEND advice ".")
        endif()
        if(needs_c)
            string(APPEND advice " Its objects are C++, and C++ is not enabled there.")
        endif()
        if(needs_cxx_for_lto)
            string(APPEND advice " With link-time optimisation CMake must know that the C++ "
                "compiler supports it, and so needs C++ enabled there; it then names the C++ "
                "runtime on the link line, which --as-needed drops, as the module uses none "
                "(a later --no-as-needed, -Wl,--no-as-needed in the linker flags among them, "
                "undoes that).")
        endif()
        string(APPEND advice " Add to ${directory}/CMakeLists.txt:\n")
        if(through_interface)
            string(APPEND advice
                "  target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:zorv::cpuinfo>)\n")
        endif()
        if(needs_cxx_for_lto)
            string(APPEND advice "  enable_language(CXX)\n")
        endif()
        if(needs_c)
            string(APPEND advice "  set_target_properties(${target} PROPERTIES LINKER_LANGUAGE C)\n")
        endif()
        if(needs_cxx_for_lto)
            string(APPEND advice "  target_link_options(${target} PRIVATE LINKER:--as-needed)\n")
        endif()
    endforeach()
    get_directory_property(subdirectories DIRECTORY ${directory} SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        zorv_cpuinfo_advise_links(${subdirectory} "${optimisation_properties}" "${languages}"
                                  advice)
    endforeach()
    set(${advice_variable} "${advice}" PARENT_SCOPE)
endfunction()

# <languages>: whether to check the languages too, which only the module's
# sources ask for: the installed objects link into a C target as they are.
function(zorv_cpuinfo_check_links languages)
    # CMake checks link-time optimisation support only for the one build type
    # of a single-config generator: a multi-config build of a C target
    # configures and links as C, and is not told.
    get_property(multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
    set(properties "")
    if(NOT multi_config)
        set(properties INTERPROCEDURAL_OPTIMIZATION)
        if(CMAKE_BUILD_TYPE)
            string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
            list(APPEND properties INTERPROCEDURAL_OPTIMIZATION_${build_type})
        endif()
    endif()
    set(advice "")
    zorv_cpuinfo_advise_links(${CMAKE_SOURCE_DIR} "${properties}" "${languages}" advice)
    if(advice)
        # Each entry starts a paragraph; the first needs no blank line above it.
        string(REGEX REPLACE "^\n" "" advice "${advice}")
        message(FATAL_ERROR "${advice}")
    endif()
endfunction()

# Once per project, whether the module came in as a subdirectory, as the
# installed package (which sets _ZORV_CPUINFO_INSTALLED), or both.
# A deferred call reads its arguments when it runs: each is given as text.
get_property(_zorv_cpuinfo_checked GLOBAL PROPERTY _ZORV_CPUINFO_LINK_CHECK)
if(NOT CMAKE_VERSION VERSION_LESS 3.19)
    if(NOT _zorv_cpuinfo_checked)
        set_property(GLOBAL PROPERTY _ZORV_CPUINFO_LINK_CHECK ON)
        if(_ZORV_CPUINFO_INSTALLED)
            cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zorv_cpuinfo_check_links FALSE)
        else()
            cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zorv_cpuinfo_check_links TRUE)
        endif()
    endif()
endif()
unset(_zorv_cpuinfo_checked)
