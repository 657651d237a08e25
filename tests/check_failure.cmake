# Runs a program that must fail: a non-zero exit and a message on standard
# error. Usage: cmake -DEMULATOR="…" -DPROGRAM=… -DERROR_REGEX=… -P this
separate_arguments(emulator UNIX_COMMAND "${EMULATOR}")
execute_process(COMMAND ${emulator} ${PROGRAM}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} succeeded; it should have failed.\nstdout: ${out}")
endif()
if(NOT err MATCHES "${ERROR_REGEX}")
    message(FATAL_ERROR "${PROGRAM} failed (${status}) without the message \"${ERROR_REGEX}\".\nstderr: ${err}")
endif()
message(STATUS "${PROGRAM} failed (${status}): ${err}")
