# Install rules. A parent library that installs itself names its export set in
# ZORV_CPUINFO_INSTALL_EXPORT before add_subdirectory: the module's target
# joins it as an interface entry (its code is inside the parent already), so
# that install(EXPORT) of a static parent finds every target it names. As the
# top-level project, the module installs its header, its objects and a
# package of its own, found with find_package(zorv_cpuinfo).
include(GNUInstallDirs)

if(ZORV_CPUINFO_INSTALL_EXPORT)
    install(TARGETS zorv_cpuinfo EXPORT ${ZORV_CPUINFO_INSTALL_EXPORT})
elseif(zorv_cpuinfo_is_top_level)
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
