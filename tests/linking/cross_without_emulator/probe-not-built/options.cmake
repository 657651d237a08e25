# A parent's compile option that no compiler knows: CMake's own compiler
# check has passed, and the module's probe of the target, built as the
# module's objects are, then fails.
add_compile_options(-fzorv-no-such-option)
