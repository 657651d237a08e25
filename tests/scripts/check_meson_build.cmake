# The repository's meson.build, for a project that keeps it as a subproject,
# is the README's Meson recipe as it stands, below its first line: the two
# cannot drift apart.
# Usage: cmake -DSOURCE_DIR=… -P this
cmake_policy(VERSION 3.14...3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../lib/steps.cmake)
read_recipe(recipe meson meson)
# Below the recipe's first line, which names where the repository lies.
string(FIND "${recipe}" "\n" first_line_end)
math(EXPR first_line_end "${first_line_end} + 1")
string(SUBSTRING "${recipe}" ${first_line_end} -1 body)
string(LENGTH "${body}" body_length)
if(body_length LESS 100)
    message(FATAL_ERROR "the README's Meson recipe holds too little to compare: ${body}")
endif()
file(READ ${SOURCE_DIR}/meson.build meson_build)
string(FIND "${meson_build}" "\ncpuinfo_dir = '.'\n${body}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "meson.build does not hold the README's Meson recipe as it stands "
                        "(after cpuinfo_dir = '.'):\n${body}")
endif()
message(STATUS "meson.build holds the README's Meson recipe, ${body_length} characters")
