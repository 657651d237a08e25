# The host's compilers with the flags Debian builds its packages with, all
# hardening on and link-time optimisation as packages opt into it (fat
# objects), as dpkg-buildflags gives them on this machine.
find_program(ZORV_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT ZORV_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "The hardened row needs dpkg-buildflags: install the package dpkg-dev")
endif()
function(zorv_debian_flags variable flag_kind)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all optimize=+lto"
                ${ZORV_DPKG_BUILDFLAGS} --get ${flag_kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(${variable} "${flags}" PARENT_SCOPE)
endfunction()
zorv_debian_flags(zorv_cppflags CPPFLAGS)
zorv_debian_flags(zorv_cflags CFLAGS)
zorv_debian_flags(zorv_cxxflags CXXFLAGS)
zorv_debian_flags(zorv_ldflags LDFLAGS)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT "${zorv_cppflags} ${zorv_cflags}")
set(CMAKE_CXX_FLAGS_INIT "${zorv_cppflags} ${zorv_cxxflags}")
foreach(kind IN ITEMS EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT "${zorv_ldflags}")
endforeach()
