# SPDX-License-Identifier: MIT
# Install rules. A parent library installs nothing of the module's: it links
# $<BUILD_INTERFACE:zorv::cpuinfo>, so its code is inside the parent and its
# package names no target of ours. As the top-level project, the module
# installs its header, its objects and a package of its own, found with
# find_package(zorv_cpuinfo); and, for build systems other than CMake, the
# same objects as an archive with a pkg-config file.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/ZorvPackageConfig.cmake)

if(DEFINED ZORV_CPUINFO_INSTALL_EXPORT)
    # It put an empty zorv::cpuinfo into the parent's package, which then
    # clashed with the module's own.
    # A cached value stays until it is removed, so say how.
    message(FATAL_ERROR "ZORV_CPUINFO_INSTALL_EXPORT is no longer used: drop it, and link the "
                        "module with target_link_libraries(<target> PRIVATE "
                        "$<BUILD_INTERFACE:zorv::cpuinfo>). Set in the cache, it stops every "
                        "configure until removed: cmake -U ZORV_CPUINFO_INSTALL_EXPORT <build dir>")
endif()
if(zorv_cpuinfo_is_top_level)
    set(zorv_include_dir ${CMAKE_INSTALL_INCLUDEDIR}/zorv_cpuinfo)
    set(zorv_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/zorv_cpuinfo)
    target_include_directories(zorv_cpuinfo PUBLIC $<INSTALL_INTERFACE:${zorv_include_dir}>)
    install(TARGETS zorv_cpuinfo EXPORT zorv_cpuinfo-targets
        OBJECTS DESTINATION ${CMAKE_INSTALL_LIBDIR})
    install(FILES ${PROJECT_SOURCE_DIR}/main/cpuinfo.h DESTINATION ${zorv_include_dir}/main)
    zorv_install_package(zorv_cpuinfo-targets zorv_cpuinfo zorv::cpuinfo zorv::)
    include(CMakePackageConfigHelpers)
    write_basic_package_version_file(${PROJECT_BINARY_DIR}/zorv_cpuinfoConfigVersionBasic.cmake
        COMPATIBILITY SameMajorVersion)
    # And the target the objects are built for, which the version file holds
    # against the finding build's (PackageVersion.cmake.in).
    include(${CMAKE_CURRENT_LIST_DIR}/ZorvCompilerFacts.cmake)
    zorv_cpuinfo_compiler_facts(CXX zorv_built)
    set(zorv_package zorv_cpuinfo)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/PackageVersion.cmake.in
                   ${PROJECT_BINARY_DIR}/zorv_cpuinfoConfigVersion.cmake @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/zorv_cpuinfoConfigVersion.cmake
                  ${PROJECT_BINARY_DIR}/zorv_cpuinfoConfigVersionBasic.cmake
        DESTINATION ${zorv_package_dir})
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/ZorvCompilerFacts.cmake
        DESTINATION ${zorv_package_dir} RENAME zorv_cpuinfoCompilerFacts.cmake)
    # What the package tells a library that would export its link to it.
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/ZorvExportCheck.cmake
        DESTINATION ${zorv_package_dir} RENAME zorv_cpuinfoExportCheck.cmake)
    # And a target that reaches the module only through an INTERFACE library,
    # which would miss its objects, as a parent is told.
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/ZorvParentCheck.cmake
        DESTINATION ${zorv_package_dir} RENAME zorv_cpuinfoLinkCheck.cmake)

    # Linked by name, the archive gives a library the module's code (and the
    # stand-in exactly where __assert13 is needed), position-independent for
    # a shared one; nothing is passed on but the include directory.
    # A Debug build's archive has a name of its own, so that installing Debug
    # and an optimised build into one prefix, in either order, keeps both.
    add_library(zorv_cpuinfo_archive STATIC $<TARGET_OBJECTS:zorv_cpuinfo>)
    set_target_properties(zorv_cpuinfo_archive PROPERTIES OUTPUT_NAME zorv_cpuinfo
                                                          DEBUG_POSTFIX _debug)
    install(TARGETS zorv_cpuinfo_archive ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
    # The pkg-config file is written at install time, for the prefix then
    # given (ZorvPkgConfigFile.cmake).
    install(CODE "
        set(ZORV_PC_LIBDIR [==[${CMAKE_INSTALL_LIBDIR}]==])
        set(ZORV_PC_INCLUDEDIR [==[${zorv_include_dir}]==])
        set(ZORV_PC_SYSTEM_LIBDIRS [==[${CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES}]==])
        set(ZORV_PC_ARCHIVE [==[$<TARGET_FILE_NAME:zorv_cpuinfo_archive>]==])
        set(ZORV_PC_TEMPLATE [==[${PROJECT_SOURCE_DIR}/cmake/zorv_cpuinfo.pc.in]==])
        set(ZORV_PC_OUTPUT_DIR [==[${PROJECT_BINARY_DIR}]==])
        set(PROJECT_VERSION ${PROJECT_VERSION})
        set(ZORV_PC_EXPORTED [==[${ZORV_CPUINFO_EXPORT_SYMBOLS}]==])
        include([==[${PROJECT_SOURCE_DIR}/cmake/ZorvPkgConfigFile.cmake]==])")
endif()
