# SPDX-License-Identifier: MIT
# Run by cmake --install: writes the pkg-config file for the prefix being
# installed to (--prefix included) and installs it into <libdir>/pkgconfig.
# Its paths are taken from the file's own place, so that a staged (DESTDIR)
# or moved install still finds itself; but where the library directory is
# one the linker searches anyway (/usr/lib/<multiarch>), they are absolute:
# pkg-config then sees the system directory and leaves it off users' link
# lines, and such an install is never moved. A directory given outside the
# prefix is named as given.
# It names the archive of the configuration installed (ZORV_PC_ARCHIVE);
# but a Debug install leaves a file that names another archive as it is, so
# that pkg-config users get the optimised code whichever install came last.
# Set by the install rule: ZORV_PC_LIBDIR, ZORV_PC_INCLUDEDIR (relative to
# the prefix, or absolute), ZORV_PC_SYSTEM_LIBDIRS (the linker's own),
# ZORV_PC_ARCHIVE, ZORV_PC_TEMPLATE, ZORV_PC_OUTPUT_DIR, ZORV_PC_EXPORTED (whether
# the module exports its operations) and PROJECT_VERSION.
get_filename_component(zorv_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)

# zorv_pc_full(<variable> <directory>): <directory> as an absolute path.
function(zorv_pc_full variable directory)
    if(NOT IS_ABSOLUTE "${directory}")
        set(directory "${zorv_prefix}/${directory}")
    endif()
    get_filename_component(directory "${directory}" ABSOLUTE)
    set(${variable} "${directory}" PARENT_SCOPE)
endfunction()
zorv_pc_full(zorv_libdir "${ZORV_PC_LIBDIR}")
zorv_pc_full(zorv_includedir "${ZORV_PC_INCLUDEDIR}")

set(zorv_system FALSE)
foreach(zorv_system_libdir IN LISTS ZORV_PC_SYSTEM_LIBDIRS)
    get_filename_component(zorv_system_libdir "${zorv_system_libdir}" ABSOLUTE)
    if(zorv_system_libdir STREQUAL zorv_libdir)
        set(zorv_system TRUE)
    endif()
endforeach()

# zorv_pc_escape(<variable> <text>): <text> as a value of the file, which
# pkg-config reads as a shell does and hands on escaped: a backslash before
# each character it would take otherwise (a space splits, a quote opens, #
# ends the line). A $ it hands on bare, however written, for the user's
# shell to expand: such a path is said, not written wrong in silence.
function(zorv_pc_escape variable text)
    string(FIND "${text}" "$" dollar)
    string(FIND "${text}" "`" backquote)
    if(NOT dollar EQUAL -1 OR NOT backquote EQUAL -1)
        message(WARNING "The pkg-config file names ${text}, whose $ or ` pkg-config hands to "
                        "its users' shells unescaped: install where the path holds neither, "
                        "for them")
    endif()
    string(REGEX REPLACE "([\\ '\"#])" "\\\\\\1" text "${text}")
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# pkgconf drops a ' from ${pcfiledir} (measured with 1.8.1), however the
# path is written: under such a directory the prefix is absolute, escaped,
# as pkgconf reads it whole. Such an install is not moved.
string(FIND "${zorv_libdir}" "'" zorv_quote)
if(zorv_system OR NOT zorv_quote EQUAL -1)
    zorv_pc_escape(pc_prefix "${zorv_prefix}")
else()
    file(RELATIVE_PATH pc_prefix "${zorv_libdir}/pkgconfig" "${zorv_prefix}")
    string(REGEX REPLACE "/$" "" pc_prefix "${pc_prefix}")
    zorv_pc_escape(pc_prefix "${pc_prefix}")
    string(REGEX REPLACE "/$" "" pc_prefix "\${pcfiledir}/${pc_prefix}")
endif()
# zorv_pc_path(<variable> <full directory>): under ${prefix} where it lies
# there, else as it is.
function(zorv_pc_path variable directory)
    file(RELATIVE_PATH below "${zorv_prefix}" "${directory}")
    if(below MATCHES "^\\.\\./|^\\.\\.$" OR IS_ABSOLUTE "${below}")
        zorv_pc_escape(path "${directory}")
    elseif(below STREQUAL "")
        set(path "\${prefix}")
    else()
        zorv_pc_escape(below "${below}")
        set(path "\${prefix}/${below}")
    endif()
    set(${variable} "${path}" PARENT_SCOPE)
endfunction()
zorv_pc_path(pc_libdir "${zorv_libdir}")
zorv_pc_path(pc_includedir "${zorv_includedir}")

string(REGEX REPLACE "^lib(.*)\\.a$" "\\1" pc_library "${ZORV_PC_ARCHIVE}")
set(zorv_pc_installed "$ENV{DESTDIR}${zorv_libdir}/pkgconfig/zorv_cpuinfo.pc")
if(CMAKE_INSTALL_CONFIG_NAME MATCHES "^[Dd][Ee][Bb][Uu][Gg]$" AND EXISTS "${zorv_pc_installed}")
    file(STRINGS "${zorv_pc_installed}" zorv_pc_libs REGEX "^Libs: ")
    string(REGEX REPLACE ".* -l" "" zorv_pc_named "${zorv_pc_libs}")
    if(NOT zorv_pc_named STREQUAL pc_library)
        message(STATUS "Kept: ${zorv_pc_installed}, which names the optimised archive")
        return()
    endif()
endif()
# Written apart for each destination, so that installs of one build into
# several prefixes at once do not write the same file.
string(MD5 zorv_pc_destination "$ENV{DESTDIR}|${CMAKE_INSTALL_PREFIX}")
set(zorv_pc_output "${ZORV_PC_OUTPUT_DIR}/pc-${zorv_pc_destination}/zorv_cpuinfo.pc")
# An exporting build's callers declare the operations plainly, as CMake's
# users of the package do.
set(pc_exported "")
if(ZORV_PC_EXPORTED)
    set(pc_exported " -DZORV_INTERNAL=")
endif()
configure_file("${ZORV_PC_TEMPLATE}" "${zorv_pc_output}" @ONLY)
# Replaced, not compared: an install's copy is skipped as up to date where
# the file it would replace bears the same second.
file(REMOVE "${zorv_pc_installed}")
file(INSTALL DESTINATION "${zorv_libdir}/pkgconfig" TYPE FILE FILES "${zorv_pc_output}")
