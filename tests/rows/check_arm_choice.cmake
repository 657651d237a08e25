# What a cross build makes of its compiler's macros, case by case, through
# the functions configure calls: the facts read (cmake/ZorvCompilerFacts.cmake),
# the target of toolchains/arm-targets.txt they match, the core the
# emulator runs and the instruction that must trap there, and the
# emulator's sysroot. Each case's macros are a compiler's, pared to what is
# read (measured with Debian 12's cross g++); the cases beside each one take
# one macro out, put a wrong one in, or give one only as part of another.
#   cmake -DSOURCE_DIR=<repository> -P check_arm_choice.cmake
cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/cmake/ZorvCompilerFacts.cmake)
include(${SOURCE_DIR}/cmake/toolchains/arm-targets.cmake)

set(arm_linux "__arm__=1,__SIZEOF_POINTER__=4,__ARM_ARCH_ISA_ARM=1")
set(armhf "${arm_linux},__ARM_ARCH=7,__ARM_ARCH_ISA_THUMB=2,__thumb__=1,__thumb2__=1,__ARM_FP=12,__ARM_PCS_VFP=1,__ARM_FEATURE_LDREX=15")
set(armel "${arm_linux},__ARM_ARCH=5,__ARM_ARCH_5TE__=1,__ARM_ARCH_ISA_THUMB=1")
set(armv8hf "${arm_linux},__ARM_ARCH=8,__ARM_ARCH_ISA_THUMB=2,__thumb__=1,__thumb2__=1,__ARM_FP=14,__ARM_PCS_VFP=1,__ARM_FEATURE_LDREX=15,__ARM_FEATURE_IDIV=1,__ARM_FEATURE_FMA=1")
# case | macros | processor | float ABI | target | core | beyond it
set(cases
    "armhf, Debian's default|${armhf}|arm|hard|armhf|cortex-a8|udiv"
    "armhf in ARM code (-marm)|${armhf},-__thumb__,-__thumb2__|arm|hard||cortex-a8|udiv"
    "armhf with NEON, which no target promises|${armhf},__ARM_NEON=1|arm|hard||cortex-a8|udiv"
    "armhf with NEON only inside another macro|${armhf},__ARM_NEON_FP=4|arm|hard|armhf|cortex-a8|udiv"
    "armhf tuned for the Cortex-A7|${armhf},__ARM_FP=14,__ARM_NEON=1,__ARM_FEATURE_IDIV=1,__ARM_FEATURE_FMA=1|arm|hard||cortex-a7|crc32"
    "armhf with VFPv4-D16, not the target's unit|${armhf},__ARM_FP=14|arm|hard||cortex-a7|crc32"
    "armhf with soft-float arguments (softfp)|${armhf},-__ARM_PCS_VFP|arm|soft||cortex-a8|udiv"
    "armel, Debian's default|${armel}|arm|soft|armel|arm926|rev"
    "armel without ARMv5TE|${armel},-__ARM_ARCH_5TE__|arm|soft||arm926|rev"
    "ARMv6 hard-float|${arm_linux},__ARM_ARCH=6,__ARM_ARCH_ISA_THUMB=1,__ARM_FP=12,__ARM_PCS_VFP=1,__ARM_FEATURE_LDREX=4|arm|hard||arm1176|crc32"
    "ARMv6 with an FP unit only inside another macro|${arm_linux},__ARM_ARCH=6,__ARM_ARCH_ISA_THUMB=1,__ARM_FP16_ARGS=1|arm|soft||arm1176|crc32"
    "armv8hf|${armv8hf}|arm|hard|armv8hf|max|-"
    "an SDK's tune, ARMv8-A with CRC and NEON|${armv8hf},__ARM_NEON=1,__ARM_FEATURE_CRC32=1|arm|hard|armv8hf-neon|max|-"
    "ARMv8-A with CRC, without NEON|${armv8hf},__ARM_FEATURE_CRC32=1|arm|hard|armv8hf|max|-"
    "ARMv8-A with NEON only inside another macro|${armv8hf},__ARM_NEON_FP=4|arm|hard|armv8hf|max|-"
    "an architecture past every core|${armhf},__ARM_ARCH=9|arm|hard||max|-"
    "VFPv4 only as 14 in octal, 016|${armhf},__ARM_FP=016|arm|hard||cortex-a7|crc32"
    "14 only beginning a number, 140, no VFPv4|${armhf},__ARM_FP=140|arm|hard|armhf|cortex-a8|udiv"
    "aarch64|__aarch64__=1,__SIZEOF_POINTER__=8|aarch64|-|||"
    "x86-64|__x86_64__=1,__SIZEOF_POINTER__=8|x86_64|-|||"
    "no macros at all||unknown|-|||")

# What a case's macros list as a compiler's -dM -E does: "-NAME" takes a
# macro out, a second NAME=VALUE replaces the first.
function(macros_of listed variable)
    string(REPLACE "," ";" listed "${listed}")
    set(names "")
    foreach(entry IN LISTS listed)
        if(entry MATCHES "^-(.*)")
            list(REMOVE_ITEM names ${CMAKE_MATCH_1})
        elseif(entry MATCHES "^([^=]+)=(.*)")
            list(REMOVE_ITEM names ${CMAKE_MATCH_1})
            list(APPEND names ${CMAKE_MATCH_1})
            set(value_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
        endif()
    endforeach()
    set(text "")
    foreach(name IN LISTS names)
        string(APPEND text "#define ${name} ${value_${name}}\n")
    endforeach()
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()

set(failures "")
set(read 0)
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 name)
    list(GET case 1 listed)
    list(GET case 2 processor)
    list(GET case 3 float_abi)
    list(GET case 4 target)
    list(GET case 5 core)
    list(GET case 6 beyond)
    macros_of("${listed}" macros)
    zorv_cpuinfo_facts_of_macros("${macros}" "triple-of-no-meaning" facts)
    set(seen_target "")
    set(seen_core "")
    set(seen_beyond "")
    if(facts_PROCESSOR STREQUAL "arm")
        zorv_arm_target_of_facts(facts seen_target)
        zorv_arm_core(${facts_ARM_ARCH} "${facts_ARM_FEATURES}" seen_core seen_beyond)
    endif()
    set(expected "${processor}|${float_abi}|${target}|${core}|${beyond}")
    set(seen "${facts_PROCESSOR}|${facts_FLOAT_ABI}|${seen_target}|${seen_core}|${seen_beyond}")
    message(STATUS "${name}: ${seen} (features: ${facts_ARM_FEATURES})")
    if(NOT seen STREQUAL expected)
        string(APPEND failures "\n  ${name}: expected ${expected}, saw ${seen}")
    endif()
    math(EXPR read "${read} + 1")
endforeach()

# The numbers of a listing read as C reads them, as clang writes some in
# hex: the features each case's macros give, in the order read.
# case | macros | features
foreach(case IN ITEMS
        "clang's armhf, in hex|${armhf},__ARM_FP=0xc,__ARM_FEATURE_LDREX=0xf|thumb2;vfp;v6k"
        "clang's Cortex-A7 tune, in hex|${armhf},__ARM_FP=0xE,__ARM_NEON=1,__ARM_FEATURE_IDIV=1,__ARM_FEATURE_LDREX=0XF|thumb2;vfp;neon;idiv;vfpv4;v6k"
        "ARMv6K's exclusives in octal, 017|${armhf},__ARM_FEATURE_LDREX=017|thumb2;vfp;v6k"
        "ARMv6's exclusives in octal, 04: not ARMv6K|${armhf},__ARM_FEATURE_LDREX=04|thumb2;vfp"
        "exclusives with a suffix, 15u|${armhf},__ARM_FEATURE_LDREX=15u|thumb2;vfp;v6k"
        "exclusives as no number|${armhf},__ARM_FEATURE_LDREX=0xg|thumb2;vfp")
    string(REPLACE "|" ";" case "${case}")
    list(POP_FRONT case name listed)
    macros_of("${listed}" macros)
    zorv_cpuinfo_facts_of_macros("${macros}" "triple-of-no-meaning" facts)
    message(STATUS "numbers, ${name}: ${facts_ARM_FEATURES}")
    if(NOT facts_ARM_FEATURES STREQUAL case)
        string(APPEND failures "\n  numbers, ${name}: expected ${case}, saw ${facts_ARM_FEATURES}")
    endif()
    math(EXPR read "${read} + 1")
endforeach()

# The package a missing sysroot is told to install: Debian's cross compiler,
# only for a triple Debian ships one of.
# case | triple | expected ("-" for none)
foreach(case IN ITEMS "Debian's armhf|arm-linux-gnueabihf|g++-arm-linux-gnueabihf"
                      "Debian's armel|arm-linux-gnueabi|g++-arm-linux-gnueabi"
                      "an OpenEmbedded SDK's|arm-oe-linux-gnueabi|-"
                      "one only beginning like Debian's|arm-linux-gnueabihf-sdk|-"
                      "one only ending like Debian's|xarm-linux-gnueabi|-"
                      "none read|-|-")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 name)
    list(GET case 1 triple)
    list(GET case 2 expected)
    string(REGEX REPLACE "^-$" "" triple "${triple}")
    string(REGEX REPLACE "^-$" "" expected "${expected}")
    zorv_debian_cross_package("${triple}" seen)
    message(STATUS "package for a missing sysroot, ${name}: '${seen}'")
    if(NOT seen STREQUAL expected)
        string(APPEND failures "\n  package, ${name}: expected '${expected}', saw '${seen}'")
    endif()
    math(EXPR read "${read} + 1")
endforeach()

# The emulator's sysroot: the toolchain's, the compiler's own, Debian's.
# case | CMAKE_SYSROOT | -print-sysroot | expected
foreach(case IN ITEMS "the toolchain's, over the compiler's|/sdk/sysroot|/opt/gcc/sysroot|/sdk/sysroot"
                      "the compiler's own|-|/opt/gcc/sysroot|/opt/gcc/sysroot"
                      "the compiler's /, which names none|-|/|/usr/arm-linux-gnueabihf"
                      "neither|-|-|/usr/arm-linux-gnueabihf")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 name)
    list(GET case 1 toolchain)
    list(GET case 2 compiler)
    list(GET case 3 expected)
    # "-" for none given.
    string(REGEX REPLACE "^-$" "" toolchain "${toolchain}")
    string(REGEX REPLACE "^-$" "" compiler "${compiler}")
    zorv_emulator_sysroot("${toolchain}" "${compiler}" arm-linux-gnueabihf seen)
    message(STATUS "sysroot, ${name}: ${seen}")
    if(NOT seen STREQUAL expected)
        string(APPEND failures "\n  sysroot, ${name}: expected ${expected}, saw ${seen}")
    endif()
    math(EXPR read "${read} + 1")
endforeach()

if(read EQUAL 0)
    message(FATAL_ERROR "no case read")
endif()
if(failures)
    message(FATAL_ERROR "cases of ${CMAKE_CURRENT_LIST_FILE} not as expected:${failures}")
endif()
message(STATUS "all ${read} cases as expected")
