# The analysers and the format check, as tests of their own, so that a lint
# build reports them like any other row. A missing tool fails the configure.
zorv_require_program(ZORV_CLANG_FORMAT clang-format clang-format)
zorv_require_program(ZORV_CLANG_TIDY clang-tidy clang-tidy)
zorv_require_program(ZORV_CPPCHECK cppcheck cppcheck)

# The checkout's path is data: its [ * ? are not wildcards.
string(REGEX REPLACE "([[*?])" "[\\1]" zorv_lint_root "${PROJECT_SOURCE_DIR}")
# The checkout's top directories that hold sources, as the row's claims read
# them (tests/rows/check_row_claims.py lint-directories): one rule for both.
# Globbed as well so that a new one configures again.
zorv_require_program(ZORV_PYTHON3 python3 python3)
file(GLOB zorv_lint_watched LIST_DIRECTORIES true CONFIGURE_DEPENDS ${zorv_lint_root}/*)
execute_process(COMMAND ${ZORV_PYTHON3} ${PROJECT_SOURCE_DIR}/tests/rows/check_row_claims.py
                        lint-directories ${PROJECT_SOURCE_DIR}
                OUTPUT_VARIABLE zorv_lint_tops OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE zorv_lint_status ERROR_VARIABLE zorv_lint_error)
if(NOT zorv_lint_status EQUAL 0)
    message(FATAL_ERROR "No directories to lint: ${zorv_lint_error}")
endif()
string(REPLACE "\n" ";" zorv_lint_tops "${zorv_lint_tops}")
set(zorv_lint_patterns "")
foreach(zorv_lint_top IN LISTS zorv_lint_tops)
    string(REGEX REPLACE "([[*?])" "[\\1]" zorv_lint_top "${zorv_lint_top}")
    list(APPEND zorv_lint_patterns ${zorv_lint_root}/${zorv_lint_top}/*.[ch]
                                   ${zorv_lint_root}/${zorv_lint_top}/*.cpp)
endforeach()
file(GLOB_RECURSE zorv_lint_sources CONFIGURE_DEPENDS ${zorv_lint_patterns})
# The seeded violations are the analysers' own fixtures, checked below.
set(zorv_lint_seeded ${CMAKE_CURRENT_LIST_DIR}/seeded)
list(FILTER zorv_lint_sources EXCLUDE REGEX "/tests/lint/seeded/")
set(zorv_lint_units ${zorv_lint_sources})
list(FILTER zorv_lint_units EXCLUDE REGEX "\\.h$")

# Each analyser's command, built once from its options in analysers.txt: the
# real check and the seeded one below run it as it stands, so that an option
# that makes it fail (--Werror, --error-exitcode) cannot leave the one while
# the other passes.
set(ZORV_ANALYSERS_TABLE ${CMAKE_CURRENT_LIST_DIR}/analysers.txt)
file(STRINGS ${ZORV_ANALYSERS_TABLE} zorv_analysers REGEX "^[^#]")
foreach(zorv_analyser IN LISTS zorv_analysers)
    string(REGEX MATCH "^([a-z-]+)[|](.*)$" zorv_analyser "${zorv_analyser}")
    set(zorv_${CMAKE_MATCH_1}_options ${CMAKE_MATCH_2})
endforeach()
foreach(zorv_analyser IN ITEMS clang-format clang-tidy cppcheck)
    if(NOT zorv_${zorv_analyser}_options)
        message(FATAL_ERROR "${ZORV_ANALYSERS_TABLE} gives ${zorv_analyser} no options")
    endif()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZORV_ANALYSERS_TABLE})
set(zorv_format_check ${ZORV_CLANG_FORMAT} ${zorv_clang-format_options})
set(zorv_tidy_check ${ZORV_CLANG_TIDY} -p ${PROJECT_BINARY_DIR} ${zorv_clang-tidy_options})
set(zorv_cppcheck_check ${ZORV_CPPCHECK} ${zorv_cppcheck_options})

add_test(NAME clang_format COMMAND ${zorv_format_check} ${zorv_lint_sources})
# One test per unit, so that ctest runs them side by side and names the file.
foreach(unit IN LISTS zorv_lint_units)
    file(RELATIVE_PATH unit_name ${PROJECT_SOURCE_DIR} ${unit})
    add_test(NAME clang_tidy:${unit_name} COMMAND ${zorv_tidy_check} ${unit})
endforeach()
add_test(NAME cppcheck
    COMMAND ${zorv_cppcheck_check} --project=${PROJECT_BINARY_DIR}/compile_commands.json
            --library=googletest
            # Test bodies and fixtures are reached through registration and dlsym.
            "--suppress=unusedFunction:${PROJECT_SOURCE_DIR}/tests/*"
            -i ${PROJECT_BINARY_DIR} -i ${zorv_lint_seeded})

# Each analyser rejects a file seeded with a violation of its own, and names
# it: the clean runs above are not clean for want of looking. The seeded
# sources are in the compile database, as the real ones are, built by no one.
add_library(zorv_lint_seeded OBJECT EXCLUDE_FROM_ALL ${zorv_lint_seeded}/tidy_violation.cpp
                                                     ${zorv_lint_seeded}/cppcheck_finding.c)
# As the project's own targets are, so that clang-tidy, which takes the
# nearest entry of the database for a file outside it, reads others alike.
target_include_directories(zorv_lint_seeded PRIVATE ${PROJECT_SOURCE_DIR})
zorv_target_defaults(zorv_lint_seeded)
# zorv_lint_rejects(<fault> <what the analyser names> <command>...)
function(zorv_lint_rejects fault named)
    zorv_add_run_test(analyser_rejects_${fault} COMMAND ${ARGN} STATUS FAIL
        ANY_OUTPUT_REGEX "${named}")
endfunction()
zorv_lint_rejects(a_misformatted_file clang-format-violations
    ${zorv_format_check} ${zorv_lint_seeded}/misformatted.cpp)
zorv_lint_rejects(a_tidy_violation modernize-use-nullptr
    ${zorv_tidy_check} ${zorv_lint_seeded}/tidy_violation.cpp)
zorv_lint_rejects(a_cppcheck_finding uninitvar
    ${zorv_cppcheck_check} --project=${PROJECT_BINARY_DIR}/compile_commands.json --template={id}
    "--file-filter=${zorv_lint_seeded}/cppcheck_finding.c")

# The CMake files a user gets keep to the floor the module declares, which
# no CMake here is old enough to run: a command newer than it, unguarded, is
# rejected.
set(zorv_cmake_floor_check ${ZORV_PYTHON3} ${PROJECT_SOURCE_DIR}/tests/scripts/check_cmake_floor.py
                           ${PROJECT_SOURCE_DIR})
# Among them, every one a user's configure reads (the module and its example
# and benchmarks, under this row's generator and compilers), as CMake's file
# API lists them.
add_test(NAME cmake_files_keep_their_floor
    COMMAND ${zorv_cmake_floor_check} --configure ${CMAKE_COMMAND}
            ${PROJECT_BINARY_DIR}/floor-configure -G ${CMAKE_GENERATOR}
            -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER} -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
            -DZORV_CPUINFO_BUILD_TESTS=OFF -DZORV_CPUINFO_BUILD_BENCHMARKS=ON)
zorv_set_test_kind(cmake_files_keep_their_floor sub-build)
zorv_lint_rejects(a_cmake_command_above_the_floor "POP_FRONT.*needs CMake 3.15"
    ${zorv_cmake_floor_check} ${zorv_lint_seeded}/newer_cmake.cmake)

# The checks' own cases catch faults seeded in the checks (lib/faulty_check/):
# Python over the checkout alone, the same in every row, so run here once.
add_test(NAME faulty_checks_are_caught_by_their_cases
    COMMAND ${ZORV_PYTHON3} -m pytest -q -p no:cacheprovider test_faulty_checks.py
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/tests/lib)
set_tests_properties(faulty_checks_are_caught_by_their_cases PROPERTIES
    ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1")

# The matrix is written out where it is read: the presets and the READMEs.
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
            -DWORK_DIR=${PROJECT_BINARY_DIR}/test-script -DGIT=${ZORV_GIT} -DPYTHON3=${ZORV_PYTHON3}
            -P ${PROJECT_SOURCE_DIR}/tests/scripts/check_test_script.cmake)
add_test(NAME sources_carry_the_licence
    COMMAND ${ZORV_PYTHON3} ${PROJECT_SOURCE_DIR}/tests/scripts/check_licence.py
            ${PROJECT_SOURCE_DIR})
add_test(NAME meson_build_is_the_readme_recipe
    COMMAND ${ZORV_PYTHON3} ${PROJECT_SOURCE_DIR}/tests/scripts/check_meson_build.py
            ${PROJECT_SOURCE_DIR})
add_test(NAME example_preset_builds_without_googletest
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -DWORK_DIR=${PROJECT_BINARY_DIR}/example-preset
            "-DDESCRIPTION_REGEX=${zorv_expected_description_regex}"
            -P ${PROJECT_SOURCE_DIR}/tests/scripts/check_example_preset.cmake)
# It configures and builds the example's preset.
zorv_set_test_kind(example_preset_builds_without_googletest sub-build)
