# What the module's objects define for the linker: every global or weak
# symbol hidden, so that a library linking the module exports none of them
# (in a sanitizer row, beside what its instrumentation adds); both operations;
# and __assert13 exactly once where the build supplies the stand-in, not at
# all where the C library has its own.
# Usage: cmake -DPYTHON=… -DSTAND_IN=0|1 -DBASIS=<why> [-DSANITIZED=ON] -DFILES=a;b -DLINK_COMMAND_FILE=…
#              -DWORK_DIR=… -P this
include(${CMAKE_CURRENT_LIST_DIR}/../lib/built.cmake)
zorv_built(globals module-symbols ${LINK_COMMAND_FILE} ${WORK_DIR} ${FILES})
zorv_instrumentation_pattern(instrumentation)
set(definitions 0)
foreach(global IN LISTS globals)
    zorv_symbol_fields("${global}" symbol)
    if(symbol_SECTION STREQUAL "UND")
        continue()
    endif()
    set(name ${symbol_NAME})
    set(visibility ${symbol_VISIBILITY})
    if(name STREQUAL "__assert13")
        math(EXPR definitions "${definitions} + 1")
    endif()
    if(visibility MATCHES "^(HIDDEN|INTERNAL)$")
        message(STATUS "${name}: ${visibility}")
    elseif(SANITIZED AND name MATCHES "${instrumentation}")
        message(STATUS "${name}: ${visibility}, added by the sanitizer's instrumentation")
    else()
        message(FATAL_ERROR "the module defines ${name} with ${visibility} visibility, so a "
                            "library linking it exports it: ${global}")
    endif()
endforeach()
if(STAND_IN AND NOT definitions EQUAL 1)
    message(FATAL_ERROR "the module defines __assert13 ${definitions} times, where the C library "
                        "has none (${BASIS}) and so needs the stand-in once")
elseif(NOT STAND_IN AND NOT definitions EQUAL 0)
    message(FATAL_ERROR "the module defines __assert13, where the C library has its own (${BASIS})")
endif()
message(STATUS "__assert13 definitions in the module: ${definitions}, as expected")
