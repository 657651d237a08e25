# The C library's target, in the directory that includes this.
add_library(zorv_c ${CMAKE_CURRENT_LIST_DIR}/library.c)
target_link_libraries(zorv_c PRIVATE $<BUILD_INTERFACE:zorv::cpuinfo>)
if(ZORV_C_LINKER_LANGUAGE)
    set_target_properties(zorv_c PROPERTIES LINKER_LANGUAGE C)
endif()
if(CMAKE_CXX_COMPILER_LOADED)
    # Enabled, C++ puts its runtime on the link line; as-needed keeps it only
    # if anything uses it.
    target_link_options(zorv_c PRIVATE LINKER:--as-needed)
else()
    target_link_options(zorv_c PRIVATE LINKER:--no-as-needed)
endif()
if(ZORV_C_FIX)
    include(${ZORV_C_FIX})
endif()
include(${CMAKE_CURRENT_LIST_DIR}/../install_parent.cmake)
zorv_install_parent(zorv_c)
