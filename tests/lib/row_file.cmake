# How the row file (tests/linking/row-<configuration>.json) is written: its
# values as JSON strings, whatever text they hold.

# zorv_json_string(<variable> <text>): <text> as a JSON string.
function(zorv_json_string variable text)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "\n" "\\n" text "${text}")
    string(REPLACE "\t" "\\t" text "${text}")
    set(${variable} "\"${text}\"" PARENT_SCOPE)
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
