# How the row file (tests/linking/row-<configuration>.json) is written: its
# values as JSON strings, whatever text they hold.

# zorv_json_string(<variable> <text>): <text> as a JSON string: the
# backslash, the quote and every control character escaped (a carriage
# return in a flag is text like any other).
function(zorv_json_string variable text)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "\n" "\\n" text "${text}")
    string(REPLACE "\t" "\\t" text "${text}")
    foreach(code RANGE 1 31)
        string(ASCII ${code} character)
        string(FIND "${text}" "${character}" at)
        if(NOT at EQUAL -1)
            math(EXPR hex "${code}" OUTPUT_FORMAT HEXADECIMAL)
            string(REPLACE "0x" "" hex "${hex}")
            string(LENGTH "${hex}" digits)
            if(digits EQUAL 1)
                set(hex "0${hex}")
            endif()
            string(REPLACE "${character}" "\\u00${hex}" text "${text}")
        endif()
    endforeach()
    set(${variable} "\"${text}\"" PARENT_SCOPE)
endfunction()
# zorv_json_write(<file> <document>): the document written where CMake's own
# JSON reader reads it whole, or configure stops, naming what it cannot read.
function(zorv_json_write file document)
    string(JSON type ERROR_VARIABLE error TYPE "${document}")
    if(error OR NOT type STREQUAL "OBJECT")
        message(FATAL_ERROR "${file} would not be a JSON object (${error}):\n${document}")
    endif()
    file(WRITE ${file} "${document}")
endfunction()
# zorv_json_members(<variable> <key>|<value>...): the pairs as the members
# of a JSON object, each value a string, with @config@ in it the
# configuration of the caller's scope.
function(zorv_json_members variable)
    set(members "")
    foreach(pair IN LISTS ARGN)
        # Split at the first | alone: a value may hold more (a REGEX REPLACE
        # anchored at ^ would strip each of them).
        string(FIND "${pair}" "|" bar)
        string(SUBSTRING "${pair}" 0 ${bar} key)
        math(EXPR bar "${bar} + 1")
        string(SUBSTRING "${pair}" ${bar} -1 value)
        string(REPLACE "@config@" "${configuration}" value "${value}")
        zorv_json_string(value "${value}")
        string(APPEND members "\"${key}\": ${value}, ")
    endforeach()
    string(REGEX REPLACE ", $" "" members "${members}")
    set(${variable} "${members}" PARENT_SCOPE)
endfunction()
