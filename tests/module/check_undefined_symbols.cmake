# The module needs nothing beyond what it may: every symbol its code leaves
# undefined matches ALLOWED, so no C++ runtime or other library creeps in;
# and malloc is among them, or the symbols were not read at all.
# Usage: cmake -DPYTHON=… -DFILES=a;b -DLINK_COMMAND_FILE=… -DWORK_DIR=…
#              -DALLOWED=regex-alternatives -P this
cmake_policy(VERSION 3.14...3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../lib/built.cmake)
zorv_built(files module-code ${LINK_COMMAND_FILE} ${WORK_DIR} ${FILES})
set(all_needed "")
foreach(file IN LISTS files)
    zorv_built(table symbols ${file})
    zorv_split_names("${table}" defined needed)
    foreach(name IN LISTS needed)
        if(NOT name MATCHES "^(${ALLOWED})$")
            message(FATAL_ERROR "${file} needs ${name}, which the module may not use: it may "
                                "call only ${ALLOWED} (the list allowed, kept in "
                                "tests/module/CMakeLists.txt)")
        endif()
    endforeach()
    message(STATUS "${file} needs: ${needed}")
    list(APPEND all_needed ${needed})
endforeach()
if(NOT "malloc" IN_LIST all_needed)
    message(FATAL_ERROR "no object of the module needs malloc, so its symbols were not seen: ${files}")
endif()
