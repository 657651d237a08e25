# The analysers and the format check, as tests of their own, so that a lint
# build reports them like any other row. A missing tool fails the configure.
zorv_require_program(ZORV_CLANG_FORMAT clang-format clang-format)
zorv_require_program(ZORV_CLANG_TIDY clang-tidy clang-tidy)
zorv_require_program(ZORV_CPPCHECK cppcheck cppcheck)

# The checkout's path is data: its [ * ? are not wildcards.
string(REGEX REPLACE "([[*?])" "[\\1]" zorv_lint_root "${PROJECT_SOURCE_DIR}")
file(GLOB_RECURSE zorv_lint_sources CONFIGURE_DEPENDS
    ${zorv_lint_root}/main/*.[ch] ${zorv_lint_root}/main/*.cpp
    ${zorv_lint_root}/platform/*.[ch] ${zorv_lint_root}/platform/*.cpp
    ${zorv_lint_root}/tests/*.[ch] ${zorv_lint_root}/tests/*.cpp
    ${zorv_lint_root}/examples/*.[ch] ${zorv_lint_root}/examples/*.cpp
    ${zorv_lint_root}/bench/*.[ch] ${zorv_lint_root}/bench/*.cpp)
# The seeded violations are the analysers' own fixtures, checked below.
set(zorv_lint_seeded ${CMAKE_CURRENT_LIST_DIR}/seeded)
list(FILTER zorv_lint_sources EXCLUDE REGEX "/tests/lint/seeded/")
set(zorv_lint_units ${zorv_lint_sources})
list(FILTER zorv_lint_units EXCLUDE REGEX "\\.h$")

add_test(NAME clang_format
    COMMAND ${ZORV_CLANG_FORMAT} --dry-run --Werror ${zorv_lint_sources})
# One test per unit, so that ctest runs them side by side and names the file.
foreach(unit IN LISTS zorv_lint_units)
    file(RELATIVE_PATH unit_name ${PROJECT_SOURCE_DIR} ${unit})
    add_test(NAME clang_tidy:${unit_name}
        COMMAND ${ZORV_CLANG_TIDY} -p ${PROJECT_BINARY_DIR} --quiet ${unit})
endforeach()
add_test(NAME cppcheck
    COMMAND ${ZORV_CPPCHECK} --project=${PROJECT_BINARY_DIR}/compile_commands.json
            --library=googletest --enable=all --inline-suppr --error-exitcode=1 --quiet
            --suppress=missingIncludeSystem
            # Test bodies and fixtures are reached through registration and dlsym.
            "--suppress=unusedFunction:${PROJECT_SOURCE_DIR}/tests/*"
            -i ${PROJECT_BINARY_DIR})

# Each analyser rejects a file seeded with a violation of its own, and names
# it: the clean runs above are not clean for want of looking.
# zorv_lint_rejects(<fault> <what the analyser names> <command>...)
function(zorv_lint_rejects fault named)
    add_test(NAME analyser_rejects_${fault}
        COMMAND ${CMAKE_COMMAND} "-DCOMMAND=${ARGN}" -DSTATUS=FAIL "-DANY_OUTPUT_REGEX=${named}"
                -P ${PROJECT_SOURCE_DIR}/tests/lib/check_program.cmake)
endfunction()
zorv_lint_rejects(a_misformatted_file clang-format-violations
    ${ZORV_CLANG_FORMAT} --dry-run --Werror ${zorv_lint_seeded}/misformatted.cpp)
zorv_lint_rejects(a_tidy_violation modernize-use-nullptr
    ${ZORV_CLANG_TIDY} --quiet ${zorv_lint_seeded}/tidy_violation.cpp -- -std=c++17)
zorv_lint_rejects(a_cppcheck_finding uninitvar
    ${ZORV_CPPCHECK} --enable=all --error-exitcode=1 --quiet --template={id}
    --suppress=missingIncludeSystem ${zorv_lint_seeded}/cppcheck_finding.c)

# The matrix is written out where it is read: the presets and the READMEs.
zorv_require_program(ZORV_PYTHON3 python3 python3)
add_test(NAME matrix_is_written_out_everywhere
    COMMAND ${ZORV_PYTHON3} ${PROJECT_SOURCE_DIR}/tests/rows/matrix.py check)

# The README's two commands' scripts and the presets they run, checked
# without running the matrix.
zorv_require_program(ZORV_BASH bash bash)
zorv_require_program(ZORV_GIT git git)
add_test(NAME presets_are_the_rows_and_test_each_configuration
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DBASH=${ZORV_BASH}
            -P ${PROJECT_SOURCE_DIR}/tests/scripts/check_presets.cmake)
add_test(NAME test_script_runs_every_row_named
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DBASH=${ZORV_BASH}
            -DWORK_DIR=${PROJECT_BINARY_DIR}/test-script -DGIT=${ZORV_GIT}
            -P ${PROJECT_SOURCE_DIR}/tests/scripts/check_test_script.cmake)
add_test(NAME meson_build_is_the_readme_recipe
    COMMAND ${ZORV_PYTHON3} ${PROJECT_SOURCE_DIR}/tests/scripts/check_meson_build.py
            ${PROJECT_SOURCE_DIR})
add_test(NAME example_preset_builds_without_googletest
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -DWORK_DIR=${PROJECT_BINARY_DIR}/example-preset
            "-DDESCRIPTION_REGEX=${zorv_expected_description_regex}"
            -P ${PROJECT_SOURCE_DIR}/tests/scripts/check_example_preset.cmake)
