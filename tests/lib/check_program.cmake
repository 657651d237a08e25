# Runs a program and checks how it ends and what it writes: its exit status
# (STATUS: a number, or FAIL for any failure) and, where given, its standard
# output and error, each matched against a regular expression. The command is
# LAUNCHER, PROGRAM and ARGUMENTS; or, with TEST, the command that ctest itself
# runs for that test of BUILD_DIR (emulator or valgrind included, read with
# PYTHON as built.cmake says); or COMMAND,
# a list taken as it is. ANY_OUTPUT_REGEX is matched against both streams.
# Usage: cmake -DLAUNCHER="…" -DPROGRAM=… [-DARGUMENTS=a;b] | -DTEST=… -DCTEST=… -DBUILD_DIR=… [-DCONFIG=…]
#              | -DCOMMAND=a;b -DSTATUS=0|FAIL|n [-DOUTPUT_REGEX=…] [-DERROR_REGEX=…]
#              [-DANY_OUTPUT_REGEX=…] [-DENVIRONMENT=NAME=value;…]
#              [-DKEPT=where the expectation is kept] -P this
cmake_policy(VERSION 3.14...3.25)
# A text to find that is given empty (a variable misspelt where it is
# passed) matches anything: say ^$ for no output.
foreach(pattern IN ITEMS OUTPUT_REGEX ERROR_REGEX ANY_OUTPUT_REGEX)
    if(DEFINED ${pattern} AND "${${pattern}}" STREQUAL "")
        message(FATAL_ERROR "${pattern} is given empty, so it would match any output: give the "
                            "text to find, or ^$ for none")
    endif()
endforeach()
if(TEST)
    include(${CMAKE_CURRENT_LIST_DIR}/built.cmake)
    zorv_built(command ctest-command ${CTEST} ${BUILD_DIR} ${TEST} ${CONFIG})
elseif(COMMAND)
    set(command ${COMMAND})
else()
    separate_arguments(launcher UNIX_COMMAND "${LAUNCHER}")
    set(command ${launcher} ${PROGRAM} ${ARGUMENTS})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${ENVIRONMENT} ${command}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REPLACE ";" " " PROGRAM "${command}")
set(report "${PROGRAM} ended with ${status}.\nstdout:\n${out}\nstderr:\n${err}")
if(KEPT)
    string(APPEND report "\n(what is expected: ${KEPT})")
endif()
if(STATUS STREQUAL "FAIL")
    if(status EQUAL 0)
        message(FATAL_ERROR "it should have failed: ${report}")
    endif()
elseif(NOT status STREQUAL "${STATUS}")
    message(FATAL_ERROR "it should have ended with ${STATUS}: ${report}")
endif()
if(NOT out MATCHES "${OUTPUT_REGEX}")
    message(FATAL_ERROR "standard output does not match \"${OUTPUT_REGEX}\": ${report}")
endif()
if(NOT err MATCHES "${ERROR_REGEX}")
    message(FATAL_ERROR "standard error does not match \"${ERROR_REGEX}\": ${report}")
endif()
if(NOT "${out}${err}" MATCHES "${ANY_OUTPUT_REGEX}")
    message(FATAL_ERROR "neither stream matches \"${ANY_OUTPUT_REGEX}\": ${report}")
endif()
message(STATUS "${report}")
