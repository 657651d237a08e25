# A command newer than the module's CMake floor, unguarded, which the floor
# check rejects; and one under a guard, which it lets be.
list(POP_FRONT values first)
if(NOT CMAKE_VERSION VERSION_LESS 3.19)
    cmake_language(DEFER CALL message STATUS "deferred")
endif()
