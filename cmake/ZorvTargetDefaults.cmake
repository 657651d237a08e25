# Language standards and warnings for the project's own targets, in one place
# so that no target drifts from them. Presets turn the warnings into errors
# with CMAKE_COMPILE_WARNING_AS_ERROR. The standards are private: a library
# that links the module keeps its own.
function(zorv_target_defaults target)
    set_target_properties(${target} PROPERTIES
        C_STANDARD 11 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF
        CXX_STANDARD 17 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF)
    if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
        target_compile_options(${target} PRIVATE
            -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
            -Wcast-align -Wcast-qual -Wformat=2 -Wundef -Wmissing-declarations)
    endif()
endfunction()
