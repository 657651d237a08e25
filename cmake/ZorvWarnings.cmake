# Warnings for the project's own targets; presets turn them into errors with
# CMAKE_COMPILE_WARNING_AS_ERROR.
function(zorv_enable_warnings target)
    target_compile_options(${target} PRIVATE
        $<$<OR:$<C_COMPILER_ID:GNU,Clang>,$<CXX_COMPILER_ID:GNU,Clang>>:
            -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
            -Wcast-align -Wcast-qual -Wformat=2 -Wundef -Wmissing-declarations>)
endfunction()
