# A row is what its preset claims (CLAIMS), read from what the build made:
# the command that compiled the module's source, the module's objects, a
# test program, and the tests ctest lists. Every row's module is compiled
# position-independent and without exception handling, its warnings errors.
# Claims, each also checked absent where not claimed:
#   gcc | clang         the compiler that compiled the module
#   optimised           -O1 and up with NDEBUG; otherwise no -O1 and up
#   lto=bitcode|slim|fat  the objects' link-time code; none claimed: none
#   static              the programs are static
#   sanitized           compiled with -fsanitize=
#   asan | tsan         address and undefined, or thread
#   flag-sets           the Make recipe's cases under distributions' flags
#   hardened            Debian's package flags, all hardening and LTO, and a
#                       program linked with relro and now
#   platform            the programs link the emulated C library
#   arm=<target>        the objects' ARM build attributes and code, as
#                       cmake/toolchains/arm-targets.cmake describes the target
#   lld                 lld linked the test program
#   valgrind            ctest runs the programs under valgrind
#   lint | bench        the analysers' tests, the benchmark's
#   paths               the sources and the build lie under a path with a
#                       space, +, [, ( and .
# <claim>@<configuration> claims it for that configuration alone.
# Usage: cmake -DCLAIMS=a;b -DCOMMANDS=compile_commands.json -DFILES=a.o;b.o
#              -DPROGRAM=… -DREADELF=… -DGNU_READELF=… -DCTEST=… -DSOURCE_DIR=… -DBUILD_DIR=…
#              -DLINK_COMMAND_FILE=… -DWORK_DIR=… [-DCONFIG=…]
#              [-DDPKG_BUILDFLAGS=…] -P this
cmake_policy(VERSION 3.14...3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ctest_listing.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/read_elf.cmake)
if(NOT CLAIMS)
    message(FATAL_ERROR "the row claims nothing")
endif()
# <claim>@<configuration>: claimed for that configuration only.
set(claims_here "")
foreach(entry IN LISTS CLAIMS)
    if(entry MATCHES "^([^@]+)@(.+)$")
        if(CMAKE_MATCH_2 STREQUAL CONFIG)
            list(APPEND claims_here ${CMAKE_MATCH_1})
        endif()
    else()
        list(APPEND claims_here ${entry})
    endif()
endforeach()
set(CLAIMS ${claims_here})
set(failures "")
# claim(<name> <holds>): <holds> must be true exactly where <name> is claimed.
macro(claim name holds)
    if(${name} IN_LIST CLAIMS)
        set(claimed TRUE)
    else()
        set(claimed FALSE)
    endif()
    if(NOT claimed STREQUAL ${holds})
        list(APPEND failures "${name}: claimed ${claimed}, but what was built says ${${holds}}")
    endif()
    message(STATUS "${name}: claimed ${claimed}, built ${${holds}}")
endmacro()

# The command that compiled main/cpuinfo.cpp into the module's object.
list(FILTER FILES INCLUDE REGEX "/cpuinfo\\.cpp\\.o$")
file(READ ${COMMANDS} commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(command "")
foreach(index RANGE ${last})
    string(JSON entry_command GET "${commands}" ${index} command)
    string(JSON directory GET "${commands}" ${index} directory)
    if(NOT entry_command MATCHES " -o ([^ ]+) ")
        continue()
    endif()
    set(output ${CMAKE_MATCH_1})
    if(NOT IS_ABSOLUTE "${output}")
        set(output ${directory}/${output})
    endif()
    if(output IN_LIST FILES)
        set(command " ${entry_command} ")
    endif()
endforeach()
if(NOT command)
    message(FATAL_ERROR "no command in ${COMMANDS} compiled ${FILES}")
endif()
message(STATUS "the module was compiled with:${command}")
foreach(flag IN ITEMS -fPIC -fno-exceptions -Werror)
    if(NOT command MATCHES " ${flag} ")
        list(APPEND failures "the module was compiled without ${flag}")
    endif()
endforeach()
# The module's needs follow the user's flags: a -fexceptions of theirs, as
# a distribution's flags carry, comes first and loses.
string(REGEX MATCHALL "-f(no-)?exceptions( |$)" exception_flags "${command}")
list(POP_BACK exception_flags last_exception_flag)
if(NOT last_exception_flag MATCHES "^-fno-exceptions")
    list(APPEND failures "the module's command ends on ${last_exception_flag}, not -fno-exceptions")
endif()

string(REGEX MATCH "^ [^ ]+" compiler "${command}")
set(gcc_built FALSE)
if(compiler MATCHES "(^| |/)([A-Za-z0-9_.]+-)*g\\+\\+(-[0-9]+)?$")
    set(gcc_built TRUE)
endif()
claim(gcc gcc_built)
set(clang_built FALSE)
if(compiler MATCHES "clang\\+\\+(-[0-9]+)?$")
    set(clang_built TRUE)
endif()
claim(clang clang_built)
set(optimised_built FALSE)
if(command MATCHES " -O[1-3s]( .*)? -DNDEBUG " OR command MATCHES " -DNDEBUG( .*)? -O[1-3s] ")
    set(optimised_built TRUE)
endif()
claim(optimised optimised_built)
if(NOT optimised_built AND command MATCHES " -O[1-3s] " AND NOT "hardened" IN_LIST CLAIMS)
    list(APPEND failures "the module is optimised without NDEBUG, in a row that claims neither")
endif()
# The length check as the optimiser leaves it, read from the symbols the
# module's object refers to (linked into machine code where it holds only
# link-time code; the stand-in, in an object of its own, is not read): g++
# at -O1 and up proves the check and folds it away, referring to neither
# strlen nor __assert13; clang++ keeps its strlen at every level. The
# operations must be among what it defines, and malloc among what it calls,
# so that an empty reading cannot pass.
if(command MATCHES ".* -O([1-9s]) ")
    set(level -O${CMAKE_MATCH_1})
    include(${CMAKE_CURRENT_LIST_DIR}/module_code.cmake)
    zorv_module_globals(defined referenced)
    set(calls "")
    foreach(callee IN ITEMS malloc strlen __assert13)
        if(callee IN_LIST referenced)
            list(APPEND calls ${callee})
        endif()
    endforeach()
    # Joined, as a failure is one entry of a list.
    list(JOIN calls ", " shown)
    list(JOIN referenced ", " all_referenced)
    message(STATUS "the module's code at ${level} calls: ${shown}")
    if(NOT "malloc" IN_LIST calls)
        list(APPEND failures "the module's code, as read, calls no malloc: ${all_referenced}")
    elseif(gcc_built AND ("strlen" IN_LIST calls OR "__assert13" IN_LIST calls))
        list(APPEND failures "g++ kept the length check: the module's code calls ${shown}")
    elseif(clang_built AND NOT "strlen" IN_LIST calls)
        list(APPEND failures "clang++ no longer keeps strlen, as the README says: ${shown}")
    endif()
endif()

set(sanitized_built FALSE)
if(command MATCHES " -fsanitize=")
    set(sanitized_built TRUE)
endif()
claim(sanitized sanitized_built)
# Which: AddressSanitizer with UndefinedBehaviorSanitizer, or ThreadSanitizer.
set(asan_built FALSE)
if(command MATCHES " -fsanitize=([^ ]*,)?address(,[^ ]*)? " AND command MATCHES " -fsanitize=([^ ]*,)?undefined(,[^ ]*)? ")
    set(asan_built TRUE)
endif()
claim(asan asan_built)
set(tsan_built FALSE)
if(command MATCHES " -fsanitize=([^ ]*,)?thread(,[^ ]*)? ")
    set(tsan_built TRUE)
endif()
claim(tsan tsan_built)

# Link-time code: GCC's sections beside machine code (fat) or alone (slim),
# or LLVM bitcode.
set(kind none)
foreach(file IN LISTS FILES)
    file(READ ${file} magic LIMIT 4 HEX)
    if(magic STREQUAL "4243c0de")
        set(kind bitcode)
        continue()
    endif()
    zorv_read_elf(${file} --section-headers rows)
    set(lto_sections FALSE)
    set(code FALSE)
    foreach(row IN LISTS rows)
        if(row MATCHES "\\] +([^ ]+) +[A-Z_0-9]+ +[0-9a-f]+ +[0-9a-f]+ +([0-9a-f]+) +[0-9a-f]+ +([A-Za-z]*) ")
            set(name ${CMAKE_MATCH_1})
            set(size ${CMAKE_MATCH_2})
            set(flags ${CMAKE_MATCH_3})
            if(name MATCHES "^\\.gnu\\.lto_")
                set(lto_sections TRUE)
            elseif(name MATCHES "^\\.llvmbc$")
                set(kind bitcode)
            endif()
            if(flags MATCHES "X" AND NOT size MATCHES "^0+$")
                set(code TRUE)
            endif()
        endif()
    endforeach()
    if(lto_sections AND code)
        set(kind fat)
    elseif(lto_sections)
        set(kind slim)
    endif()
endforeach()
set(claimed_kind none)
foreach(name IN LISTS CLAIMS)
    if(name MATCHES "^lto=(.*)")
        set(claimed_kind ${CMAKE_MATCH_1})
    endif()
endforeach()
if(NOT kind STREQUAL claimed_kind)
    list(APPEND failures "link-time code: claimed ${claimed_kind}, the objects hold ${kind}")
endif()
message(STATUS "link-time code: claimed ${claimed_kind}, built ${kind}")

# The program: static, hardened, on the emulated C library.
execute_process(COMMAND ${READELF} --dynamic --wide ${PROGRAM} OUTPUT_VARIABLE dynamic)
execute_process(COMMAND ${READELF} --program-headers --wide ${PROGRAM} OUTPUT_VARIABLE segments)
if(NOT segments MATCHES "LOAD")
    message(FATAL_ERROR "${READELF} shows no segments of ${PROGRAM}")
endif()
set(static_built FALSE)
if(NOT dynamic MATCHES "\\(NEEDED\\)")
    set(static_built TRUE)
endif()
claim(static static_built)
# The linker that linked the program, as lld records itself in .comment.
set(lld_built FALSE)
execute_process(COMMAND ${READELF} --string-dump=.comment ${PROGRAM} OUTPUT_VARIABLE comment)
if(comment MATCHES "Linker: ([A-Za-z]+ )?LLD ")
    set(lld_built TRUE)
endif()
claim(lld lld_built)
set(platform_built FALSE)
if(dynamic MATCHES "\\[libzorv_fixture_libc\\.so\\]")
    set(platform_built TRUE)
endif()
claim(platform platform_built)
set(hardened_built FALSE)
if(DPKG_BUILDFLAGS)
    set(expected_flags "")
    foreach(kind IN ITEMS CPPFLAGS CXXFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all optimize=+lto"
                    ${DPKG_BUILDFLAGS} --get ${kind}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        list(APPEND expected_flags ${flags})
    endforeach()
    list(FILTER expected_flags EXCLUDE REGEX "^-ffile-prefix-map=")
    set(missing "")
    foreach(flag IN LISTS expected_flags)
        string(FIND "${command}" " ${flag} " at)
        if(at EQUAL -1)
            list(APPEND missing ${flag})
        endif()
    endforeach()
    if(expected_flags AND NOT missing AND dynamic MATCHES "BIND_NOW|FLAGS.*NOW"
       AND segments MATCHES "GNU_RELRO")
        set(hardened_built TRUE)
    endif()
    message(STATUS "Debian's flags ${expected_flags}; missing from the module's command: "
                   "'${missing}'")
endif()
claim(hardened hardened_built)

# The ARM target the module's objects were built for, by their build
# attributes and code, as the table of targets describes each: none, or the
# one claimed (arm=<target>).
include(${SOURCE_DIR}/cmake/toolchains/arm-targets.cmake)
execute_process(COMMAND ${GNU_READELF} --arch-specific ${FILES} OUTPUT_VARIABLE attributes)
# The code itself: the attributes allow Thumb, they do not show it; ARM's
# mapping symbols mark each stretch of code as Thumb ($t) or ARM ($a).
set(thumb_code FALSE)
set(arm_code FALSE)
foreach(file IN LISTS FILES)
    zorv_read_elf(${file} --syms rows)
    if(rows MATCHES " \\$t(\\.[0-9]+)?(;|$)")
        set(thumb_code TRUE)
    endif()
    if(rows MATCHES " \\$a(\\.[0-9]+)?(;|$)")
        set(arm_code TRUE)
    endif()
endforeach()
# has_attribute(<tag> <value> <variable>): whether the attributes say
# "<tag>: <value>" ("-": no such tag at all), read as text.
function(has_attribute tag value variable)
    if(value STREQUAL "-")
        string(FIND "${attributes}" "${tag}:" at)
        if(at EQUAL -1)
            set(${variable} TRUE PARENT_SCOPE)
        else()
            set(${variable} FALSE PARENT_SCOPE)
        endif()
        return()
    endif()
    string(FIND "${attributes}" "${tag}: ${value}\n" at)
    if(at EQUAL -1)
        set(${variable} FALSE PARENT_SCOPE)
    else()
        set(${variable} TRUE PARENT_SCOPE)
    endif()
endfunction()
set(arm_built none)
foreach(line IN LISTS ZORV_ARM_TARGETS)
    string(REGEX REPLACE "\\|.*" "" target "${line}")
    zorv_arm_target(${target} arm)
    set(vfp_args "-")
    if(arm_FLOAT_ABI STREQUAL "hard")
        set(vfp_args "VFP registers")
    endif()
    has_attribute(Tag_CPU_arch "${arm_ARCHITECTURE}" architecture_holds)
    has_attribute(Tag_ABI_VFP_args "${vfp_args}" float_abi_holds)
    has_attribute(Tag_FP_arch "${arm_FP}" fp_holds)
    has_attribute(Tag_Advanced_SIMD_arch "${arm_NEON}" neon_holds)
    if(arm_CODE STREQUAL "ARM")
        set(code_holds FALSE)
        if(arm_code AND NOT thumb_code)
            set(code_holds TRUE)
        endif()
    else()
        has_attribute(Tag_THUMB_ISA_use "${arm_CODE}" code_holds)
        if(arm_code OR NOT thumb_code)
            set(code_holds FALSE)
        endif()
    endif()
    message(STATUS "ARM target ${target}: architecture ${architecture_holds}, float ABI "
                   "${float_abi_holds}, FP ${fp_holds}, NEON ${neon_holds}, code ${code_holds}")
    if(architecture_holds AND float_abi_holds AND fp_holds AND neon_holds AND code_holds)
        set(arm_built ${target})
    endif()
endforeach()
set(arm_claimed none)
foreach(name IN LISTS CLAIMS)
    if(name MATCHES "^arm=(.*)")
        set(arm_claimed ${CMAKE_MATCH_1})
    endif()
endforeach()
if(NOT arm_built STREQUAL arm_claimed)
    list(APPEND failures "ARM target: claimed ${arm_claimed}, the objects are built for ${arm_built}")
endif()
message(STATUS "ARM target: claimed ${arm_claimed}, built ${arm_built}")

# The sources' and the build's paths hold a space and regex characters.
set(paths_built TRUE)
foreach(character IN ITEMS " " "+" "[" "(" ".")
    foreach(directory IN ITEMS "${SOURCE_DIR}" "${BUILD_DIR}")
        string(FIND "${directory}" "${character}" at)
        if(at EQUAL -1)
            set(paths_built FALSE)
        endif()
    endforeach()
endforeach()
claim(paths paths_built)

# What ctest runs, and which tests it lists.
zorv_ctest_listing(listing)
string(JSON count LENGTH "${listing}" tests)
math(EXPR last "${count} - 1")
set(names "")
set(valgrind_built FALSE)
foreach(index RANGE ${last})
    string(JSON name GET "${listing}" tests ${index} name)
    list(APPEND names ${name})
    if(name STREQUAL "cpuinfo_test")
        string(JSON launcher GET "${listing}" tests ${index} command 0)
        set(valgrind_built FALSE)
        if(launcher MATCHES "valgrind$")
            set(valgrind_built TRUE)
        endif()
    endif()
endforeach()
claim(valgrind valgrind_built)
set(lint_built FALSE)
if("clang_format" IN_LIST names AND "cppcheck" IN_LIST names)
    set(lint_built TRUE)
endif()
claim(lint lint_built)
set(bench_built FALSE)
if("bench_runs_briefly" IN_LIST names)
    set(bench_built TRUE)
endif()
claim(bench bench_built)
set(flag_sets_built FALSE)
if("consumer_make_recipe_shared_c_library_links_the_module_under_fedora_flags" IN_LIST names)
    set(flag_sets_built TRUE)
endif()
claim(flag-sets flag_sets_built)

# The checks each row must run, by what it claims: test | claims it needs
# (+) or must not have (-), comma-separated.
set(cross FALSE)
if(NOT arm_claimed STREQUAL "none")
    set(cross TRUE)
endif()
set(expected
    "module_defines_only_hidden_symbols|" "boundary_dynamic_symbols|"
    "module_needs_only_the_c_library|-sanitized" "module_has_no_writable_data|-sanitized"
    "consumer_module_installs_and_runs_downstream|"
    "example_prints_empty_description|" "example_reports_exhausted_memory|"
    "consumer_static-parent_installs_and_runs_downstream|"
    "consumer_shared-parent_installs_and_runs_downstream|-static"
    "consumer_c-static-parent_installs_and_runs_downstream|-sanitized"
    "consumer_c-shared-parent_installs_and_runs_downstream|-sanitized,-static"
    "consumer_make_recipe_shared_c_library_links_the_module|-sanitized,-static"
    "consumer_make_pkg_config_static_c_library_links_the_module|-sanitized"
    "consumer_meson_pkg_config_shared_c_library_links_the_module|-sanitized,-static,-cross"
    "header_pairs_description_with_free|+gcc" "header_pairs_description_with_free_for_cxx|+gcc"
    "consumer_tests_find_assert13_apart_from_the_module|"
    "consumer_export_recipe_exports_both_operations|-static"
    "consumer_pkg_config_file_fits_every_install|-cross"
    "consumer_meson_subproject_static_c_library_links_the_module|-sanitized,-cross"
    "wrapper_fails_a_program_with_a_memory_error|+valgrind"
    "presets_are_the_rows_and_test_each_configuration|+lint"
    "test_script_runs_every_row_named|+lint" "example_preset_builds_without_googletest|+lint"
    "consumer_cxx_only_parent_decides_with_its_cxx_compiler|+cross"
    "consumer_cxx_only_parent_decides_with_its_cxx_compiler|+platform"
    "consumer_cross_downstream_skips_the_host_package|+cross"
    "emulator_traps_an_instruction_beyond_the_baseline|+cross"
    "emulator_runs_the_baseline_program|+cross"
    "wrapper_fails_a_program_with_a_leak|+valgrind"
    "sanitizer_rejects_a_heap_overflow|+asan" "sanitizer_rejects_an_undefined_behaviour|+asan"
    "sanitizer_rejects_a_data_race|+tsan"
    "analyser_rejects_a_misformatted_file|+lint" "analyser_rejects_a_tidy_violation|+lint"
    "analyser_rejects_a_cppcheck_finding|+lint" "matrix_is_written_out_everywhere|+lint"
    "consumer_make_recipe_shared_c_library_links_the_module_under_debian_lto_flags|+flag-sets"
    "consumer_meson_recipe_shared_c_library_links_the_module_under_fedora_flags|+flag-sets")
foreach(entry IN LISTS expected)
    string(REGEX REPLACE "\\|.*" "" test "${entry}")
    string(REGEX REPLACE "^[^|]*\\|" "" conditions "${entry}")
    string(REPLACE "," ";" conditions "${conditions}")
    set(due TRUE)
    foreach(condition IN LISTS conditions)
        string(SUBSTRING "${condition}" 1 -1 name)
        if(name STREQUAL "cross")
            set(holds ${cross})
        elseif(name IN_LIST CLAIMS)
            set(holds TRUE)
        else()
            set(holds FALSE)
        endif()
        if((condition MATCHES "^\\+" AND NOT holds) OR (condition MATCHES "^-" AND holds))
            set(due FALSE)
        endif()
    endforeach()
    if(due AND NOT test IN_LIST names)
        list(APPEND failures "ctest does not list ${test}, which this row must run")
    endif()
endforeach()

if(failures)
    list(JOIN failures "\n  " failures)
    message(FATAL_ERROR "the row is not what it claims (${CLAIMS}):\n  ${failures}")
endif()
message(STATUS "the row is what it claims: ${CLAIMS}")
