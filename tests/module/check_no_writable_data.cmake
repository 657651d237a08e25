# The module keeps no state: none of its objects, or its linked code, has a
# writable section with contents.
# Usage: cmake -DPYTHON=… -DFILES=a;b -DLINK_COMMAND_FILE=… -DWORK_DIR=… -P this
include(${CMAKE_CURRENT_LIST_DIR}/../lib/built.cmake)
zorv_built(files module-code ${LINK_COMMAND_FILE} ${WORK_DIR} ${FILES})
foreach(file IN LISTS files)
    zorv_built(sections sections ${file})
    list(LENGTH sections count)
    foreach(section IN LISTS sections)
        string(REPLACE " " ";" section "${section}")
        list(GET section 0 name)
        list(GET section 1 size)
        list(GET section 2 flags)
        if(flags MATCHES "W" AND size GREATER 0)
            message(FATAL_ERROR "${file} holds writable data in ${name} (${size} bytes)")
        endif()
    endforeach()
    message(STATUS "${file}: ${count} sections, none writable with contents")
endforeach()
