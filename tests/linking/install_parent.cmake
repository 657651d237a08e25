# Shared by the parent libraries: zorv_install_parent(<target>) links the
# library so that any symbol left undefined, __assert13 above all, fails the
# link rather than a later load (not with sanitizers, whose runtimes are linked
# into programs only), and installs it with an export set and a package of
# its own, named after it, that a downstream finds with find_package, from
# any install path, as the module's own package is.
include(GNUInstallDirs)
include(${ZORV_CPUINFO_SOURCE_DIR}/cmake/ZorvPackageConfig.cmake)
function(zorv_install_parent target)
    if(BUILD_SHARED_LIBS AND NOT ZORV_SANITIZED)
        target_link_options(${target} PRIVATE LINKER:-z,defs)
    endif()
    install(TARGETS ${target} EXPORT ${target}-targets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    zorv_install_package(${target}-targets ${target} ${target}::${target} ${target}::)
endfunction()
