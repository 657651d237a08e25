# SPDX-License-Identifier: MIT
# zorv_install_package(<export set> <package> <target> <namespace>): installs
# the export set as <package>Targets.cmake, and <package>Config.cmake that
# reads it from any install path (see PackageConfig.cmake.in), into
# <libdir>/cmake/<package>. <target>: one of the set, by its imported name.
set(zorv_package_config_template ${CMAKE_CURRENT_LIST_DIR}/PackageConfig.cmake.in)
function(zorv_install_package export_set zorv_package zorv_package_target namespace)
    set(destination ${CMAKE_INSTALL_LIBDIR}/cmake/${zorv_package})
    install(EXPORT ${export_set} NAMESPACE ${namespace} FILE ${zorv_package}Targets.cmake
        DESTINATION ${destination})
    # The prefix from the package's directory, as CMake's own file finds it;
    # under an absolute directory, the prefix configured.
    if(IS_ABSOLUTE "${destination}")
        set(zorv_package_prefix ${CMAKE_INSTALL_PREFIX})
    else()
        file(RELATIVE_PATH zorv_package_prefix /prefix/${destination} /prefix)
    endif()
    set(config ${CMAKE_CURRENT_BINARY_DIR}/${zorv_package}Config.cmake)
    configure_file(${zorv_package_config_template} ${config} @ONLY)
    install(FILES ${config} DESTINATION ${destination})
endfunction()
