# Runs a program and checks how it ends and what it writes: its exit status
# (STATUS: a number, or FAIL for any failure) and, where given, its standard
# output and error, each matched against a regular expression.
# Usage: cmake -DLAUNCHER="…" -DPROGRAM=… [-DARGUMENTS=a;b] -DSTATUS=0|FAIL|n
#              [-DOUTPUT_REGEX=…] [-DERROR_REGEX=…] [-DENVIRONMENT=NAME=value;…] -P this
separate_arguments(launcher UNIX_COMMAND "${LAUNCHER}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${ENVIRONMENT} ${launcher} ${PROGRAM} ${ARGUMENTS}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(report "${PROGRAM} ended with ${status}.\nstdout:\n${out}\nstderr:\n${err}")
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
message(STATUS "${report}")
