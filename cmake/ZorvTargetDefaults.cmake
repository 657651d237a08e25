# SPDX-License-Identifier: MIT
# Warnings and language standards, in one place so that no target drifts
# from them. Presets turn the warnings into errors with
# CMAKE_COMPILE_WARNING_AS_ERROR.

# zorv_target_warnings(<target>): the warnings, for the module and the
# project's own targets alike.
function(zorv_target_warnings target)
    if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
        target_compile_options(${target} PRIVATE
            -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
            -Wcast-align -Wcast-qual -Wformat=2 -Wundef -Wmissing-declarations)
    endif()
endfunction()

# zorv_module_defaults(<target>): the module asks only the C++11 it needs, as
# a floor, so that a parent's CMAKE_CXX_STANDARD (and extensions) reach it
# and a toolchain without C++17 builds it. Private: a library that links the
# module keeps its own standard.
function(zorv_module_defaults target)
    target_compile_features(${target} PRIVATE cxx_std_11)
    zorv_target_warnings(${target})
endfunction()

# zorv_target_defaults(<target>): the project's own tests, example and
# benchmarks, at fixed standards whatever a parent or the user asks.
function(zorv_target_defaults target)
    set_target_properties(${target} PROPERTIES
        C_STANDARD 11 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF
        CXX_STANDARD 17 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF)
    zorv_target_warnings(${target})
endfunction()
