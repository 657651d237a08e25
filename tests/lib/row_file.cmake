# How the row file (tests/linking/row-<configuration>.json) is written: by
# CMake's JSON, its values as JSON strings, whatever text they hold (CMake
# has no way to make a text a JSON string: zorv_json_string does).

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
# zorv_json_strings(<object variable> <key> <text> [<key> <text>]...): each
# text set by CMake's JSON, as a string, at its key of the object the
# variable holds (an empty one where it holds nothing), with @config@ in it
# the configuration of the caller's scope. Each argument is read on its own
# (ARGV<n>), so that a text may hold a ; or a |.
function(zorv_json_strings variable)
    set(object "${${variable}}")
    if(object STREQUAL "")
        set(object "{}")
    endif()
    math(EXPR odd "${ARGC} % 2")
    if(NOT odd)
        message(FATAL_ERROR "zorv_json_strings(${variable} ...): a key without its text")
    endif()
    math(EXPR last "${ARGC} - 1")
    foreach(index RANGE 1 ${last} 2)
        math(EXPR next "${index} + 1")
        set(text "${ARGV${next}}")
        string(REPLACE "@config@" "${configuration}" text "${text}")
        zorv_json_string(text "${text}")
        string(JSON object SET "${object}" "${ARGV${index}}" "${text}")
    endforeach()
    set(${variable} "${object}" PARENT_SCOPE)
endfunction()
