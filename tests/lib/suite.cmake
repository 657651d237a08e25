# What the suite's directories share: timeouts, the tools its checks run,
# and what they expect of the module.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ZorvHiddenProgram.cmake)

# What the module describes the processor as, on every target it is built
# for: the one expectation of each check that reads the description (the
# module's own tests, the example, the programs that link it), as C text, as
# a pattern, and as the flows read it.
set(zorv_expected_description "")
string(REPLACE "\\" "\\\\" zorv_expected_description_c "${zorv_expected_description}")
string(REPLACE "\"" "\\\"" zorv_expected_description_c "${zorv_expected_description_c}")
string(REGEX REPLACE "([][+.*()^$?|\\{}])" "\\\\\\1" zorv_expected_description_regex
       "${zorv_expected_description}")

# A hang fails one test instead of holding the row. Every test gets the
# timeout of its kind (check, sub-build, tool), scaled for the slow
# launchers (valgrind about five times, qemu-arm about four), and the kind
# as its label; every_test_has_a_timeout checks them against the table in
# tests/README.md.
# Each kind and launcher as <name>=<number>|<what it is>, the one list of
# them: tests/rows/matrix.py writes the table of tests/README.md from here.
set(ZORV_TEST_TIMEOUTS
    "check=60|a program of ours, or a check of what was built"
    "sub-build=300|a test that configures or builds a project: a flow, a case, a test handed a CMake to run"
    "tool=120|an analyser, the benchmark"
    "package-build=1800|a distribution's package built with the tests on")
set(ZORV_TEST_TIME_SCALES
    "valgrind=5|valgrind memcheck, as ZORV_TEST_WRAPPER"
    "emulator=4|the cross build's emulator: qemu-arm, or the user's own")
set(zorv_test_launcher none)
if(ZORV_TEST_WRAPPER)
    set(zorv_test_launcher valgrind)
elseif(CMAKE_CROSSCOMPILING_EMULATOR)
    set(zorv_test_launcher emulator)
endif()
set(zorv_test_time_scale 1)
foreach(zorv_entry IN LISTS ZORV_TEST_TIME_SCALES)
    if(zorv_entry MATCHES "^${zorv_test_launcher}=([0-9]+)[|]")
        set(zorv_test_time_scale ${CMAKE_MATCH_1})
    endif()
endforeach()

# zorv_set_test_kind(<test> <kind>): the test gets that kind's timeout, and
# the kind as its label. Where the test was added (a test's properties can
# be set only there).
function(zorv_set_test_kind test kind)
    set(seconds "")
    foreach(entry IN LISTS ZORV_TEST_TIMEOUTS)
        if(entry MATCHES "^${kind}=([0-9]+)[|]")
            math(EXPR seconds "${CMAKE_MATCH_1} * ${zorv_test_time_scale}")
        endif()
    endforeach()
    if(NOT seconds)
        message(FATAL_ERROR "No timeout for tests of kind '${kind}': ${ZORV_TEST_TIMEOUTS}")
    endif()
    set_tests_properties(${test} PROPERTIES TIMEOUT ${seconds})
    set_property(TEST ${test} APPEND PROPERTY LABELS ${kind})
endfunction()

# zorv_set_test_timeouts(<kind>) at the end of each directory that adds
# tests: the tests that have no kind of their own get that one; and in a
# cross build each requires the runner's fixture (ZORV_RUNNER_FIXTURE,
# tests/CMakeLists.txt), but the fixture's own test.
function(zorv_set_test_timeouts kind)
    get_directory_property(tests TESTS)
    foreach(test IN LISTS tests)
        get_test_property(${test} TIMEOUT timeout)
        if(NOT timeout)
            zorv_set_test_kind(${test} ${kind})
        endif()
        get_test_property(${test} FIXTURES_SETUP setup)
        if(ZORV_RUNNER_FIXTURE AND NOT setup STREQUAL ZORV_RUNNER_FIXTURE)
            set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED ${ZORV_RUNNER_FIXTURE})
        endif()
    endforeach()
endfunction()

# zorv_require_program(<variable> <names> <package>): a tool a check needs;
# without it configure stops, naming the Debian package that has it.
function(zorv_require_program variable names package)
    # The package's own program first, in the directories it installs
    # programs into: one of the same name earlier on the PATH (pyenv's
    # python3, which lacks the Debian modules the checks import) is not what
    # the row installs. Elsewhere, the PATH's.
    find_program(ZORV_DPKG_QUERY dpkg-query)
    if(ZORV_DPKG_QUERY)
        execute_process(COMMAND ${ZORV_DPKG_QUERY} -L ${package} OUTPUT_VARIABLE files
                        RESULT_VARIABLE status ERROR_QUIET)
        if(status EQUAL 0)
            string(REGEX MATCHALL "[^\n]*/s?bin\n" directories "${files}\n")
            list(TRANSFORM directories STRIP)
            find_program(${variable} NAMES ${names} PATHS ${directories} NO_DEFAULT_PATH)
        endif()
    endif()
    find_program(${variable} NAMES ${names})
    if(NOT ${variable})
        list(JOIN names " or " shown)
        zorv_cpuinfo_missing_program(missing ${variable}
            "${shown}, which this machine lacks: install the package ${package} (scripts/install-deps.sh installs what a row needs)"
            ${names})
        message(FATAL_ERROR "The tests need ${missing}")
    endif()
    # With the program found, which row_installs_what_its_checks_need holds
    # to be one the package installs.
    zorv_require_package("${package}\t${${variable}}")
endfunction()

# zorv_require_package(<package>): a Debian package the tests need, which
# configure names where it is missing; row_installs_what_its_checks_need
# holds the list against what the matrix installs for the row.
function(zorv_require_package package)
    set_property(GLOBAL APPEND PROPERTY ZORV_REQUIRED_PACKAGES "${package}")
endfunction()

# zorv_launcher_options(<variable> <launcher list>): the options that hand
# tests/lib/judge.py a launcher, one --launcher-word= to each of its words,
# so that no word is split again (a runner's path with a space in it).
function(zorv_launcher_options variable launcher)
    set(options "")
    foreach(word IN LISTS launcher)
        list(APPEND options "--launcher-word=${word}")
    endforeach()
    set(${variable} "${options}" PARENT_SCOPE)
endfunction()

# zorv_add_run_test(<name> STATUS <n|FAIL> [LAUNCHER <words>]
#     (PROGRAM <file> [ARGUMENTS <argument>...] | COMMAND <program> <argument>... | TEST <test>)
#     [OUTPUT_REGEX <r>] [ERROR_REGEX <r>] [ANY_OUTPUT_REGEX <r>]
#     [ENVIRONMENT <NAME=value>... [ENVIRONMENT_PROBE <record>]]
#     [KEPT <where the expectation is kept>]):
# a test that runs a program (or the command ctest runs for that test) and
# judges how it ended and what it wrote, each pattern a CMake regular
# expression (tests/lib/checks.py, program_ended_as_stated), leaving its
# record in the build. A pattern given empty (a variable misspelt where it
# is passed) would match anything: configure stops. ENVIRONMENT_PROBE: the
# record of the runner's probe (ZORV_RUNNER_ENVIRONMENT); where it says the
# environment does not reach the program, the test says so by name, and is
# reported as not run.
function(zorv_add_run_test name)
    zorv_require_program(ZORV_PYTHON3 python3 python3)
    # Read before cmake_parse_arguments, which drops a value given empty.
    math(EXPR last "${ARGC} - 1")
    foreach(index RANGE 1 ${last})
        math(EXPR next "${index} + 1")
        if("${ARGV${index}}" MATCHES "^(STATUS|OUTPUT_REGEX|ERROR_REGEX|ANY_OUTPUT_REGEX)$"
           AND (next GREATER last OR "${ARGV${next}}" STREQUAL ""))
            message(FATAL_ERROR "${name}: ${ARGV${index}} is given empty: give the text to "
                                "find, or ^$ for none")
        endif()
    endforeach()
    # The launcher, empty where a program runs as it is, is read as a list,
    # and passed on as one, a word to each option (CMake 3.31 and later also
    # warn of a single value given empty, CMP0174).
    cmake_parse_arguments(PARSE_ARGV 1 run ""
        "STATUS;PROGRAM;TEST;OUTPUT_REGEX;ERROR_REGEX;ANY_OUTPUT_REGEX;KEPT;ENVIRONMENT_PROBE"
        "LAUNCHER;ARGUMENTS;COMMAND;ENVIRONMENT")
    if(run_COMMAND)
        list(POP_FRONT run_COMMAND run_PROGRAM)
        set(run_ARGUMENTS ${run_COMMAND})
    endif()
    if(run_UNPARSED_ARGUMENTS OR NOT DEFINED run_STATUS)
        message(FATAL_ERROR "${name}: zorv_add_run_test given ${run_UNPARSED_ARGUMENTS}, "
                            "status '${run_STATUS}'")
    endif()
    set(options "--status=${run_STATUS}")
    zorv_launcher_options(launcher_options "${run_LAUNCHER}")
    list(APPEND options ${launcher_options})
    foreach(key IN ITEMS PROGRAM OUTPUT_REGEX ERROR_REGEX ANY_OUTPUT_REGEX KEPT ENVIRONMENT_PROBE)
        if(DEFINED run_${key})
            string(TOLOWER "${key}" option)
            string(REPLACE "_" "-" option "${option}")
            list(APPEND options "--${option}=${run_${key}}")
        endif()
    endforeach()
    foreach(argument IN LISTS run_ARGUMENTS)
        list(APPEND options "--argument=${argument}")
    endforeach()
    foreach(variable IN LISTS run_ENVIRONMENT)
        list(APPEND options "--environment=${variable}")
    endforeach()
    if(DEFINED run_TEST)
        list(APPEND options "--test=${run_TEST}" "--ctest=${CMAKE_CTEST_COMMAND}"
                            "--build-dir=${PROJECT_BINARY_DIR}" "--config=$<CONFIG>")
    endif()
    add_test(NAME ${name}
        COMMAND ${ZORV_PYTHON3} ${PROJECT_SOURCE_DIR}/tests/lib/judge.py program
                --record=${CMAKE_CURRENT_BINARY_DIR}/${name}.record.json ${options})
    if(DEFINED run_ENVIRONMENT_PROBE)
        set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "^not run: "
                                                FIXTURES_REQUIRED zorv_runner_environment)
    endif()
endfunction()

# zorv_add_check_with_control(<test> <control test> <check> <argument>...):
# a check of tests/lib/judge.py, and beside it its control, the same reading
# step made faulty in the way the verdict exists to catch (judge.py
# <check>-control), which the verdict must reject; each leaves its record.
function(zorv_add_check_with_control test_name control_name check)
    zorv_require_program(ZORV_PYTHON3 python3 python3)
    # Each with its role, which judge.py holds its reading to: a control that
    # ran the plain verdict would prove nothing.
    foreach(name_and_check IN ITEMS "${test_name}|${check}|verdict"
                                    "${control_name}|${check}-control|control")
        string(REPLACE "|" ";" name_and_check "${name_and_check}")
        list(GET name_and_check 0 name)
        list(GET name_and_check 1 subcommand)
        list(GET name_and_check 2 role)
        add_test(NAME ${name}
            COMMAND ${ZORV_PYTHON3} ${PROJECT_SOURCE_DIR}/tests/lib/judge.py ${subcommand}
                    --record=${CMAKE_CURRENT_BINARY_DIR}/${name}.record.json --role=${role} ${ARGN})
    endforeach()
endfunction()
