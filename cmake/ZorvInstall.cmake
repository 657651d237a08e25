# Install rules. A parent library installs nothing of the module's: it links
# $<BUILD_INTERFACE:zorv::cpuinfo>, so its code is inside the parent and its
# package names no target of ours. As the top-level project, the module
# installs its header, its objects and a package of its own, found with
# find_package(zorv_cpuinfo).
include(GNUInstallDirs)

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
        OBJECTS DESTINATION ${CMAKE_INSTALL_LIBDIR}/zorv_cpuinfo)
    install(FILES ${PROJECT_SOURCE_DIR}/main/cpuinfo.h DESTINATION ${zorv_include_dir}/main)
    install(EXPORT zorv_cpuinfo-targets NAMESPACE zorv:: FILE zorv_cpuinfoConfig.cmake
        DESTINATION ${zorv_package_dir})
    include(CMakePackageConfigHelpers)
    write_basic_package_version_file(${PROJECT_BINARY_DIR}/zorv_cpuinfoConfigVersion.cmake
        COMPATIBILITY SameMajorVersion)
    install(FILES ${PROJECT_BINARY_DIR}/zorv_cpuinfoConfigVersion.cmake
        DESTINATION ${zorv_package_dir})
endif()
