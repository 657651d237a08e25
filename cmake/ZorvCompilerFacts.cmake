# SPDX-License-Identifier: MIT
# zorv_cpuinfo_compiler_facts(<language> <prefix>): what <language>'s compiler
# builds with the build's own flags, read from its predefined macros rather
# than from its triple, which an SDK's vendor names as it likes, and which
# says nothing of the tune in the flags:
#   <prefix>_PROCESSOR     arm (32-bit), aarch64, x86_64, i386, or unknown
#   <prefix>_POINTER_SIZE  in bytes
#   <prefix>_FLOAT_ABI     hard or soft on 32-bit ARM (softfp passes arguments
#                          as soft does, and links with it), else -
#   <prefix>_ARM_ARCH      the architecture's version on 32-bit ARM (5 to 8), else -
#   <prefix>_ARM_FEATURES  on 32-bit ARM, what the code may use beyond its
#                          version's oldest core: v5te, v6k, thumb2, vfp,
#                          vfpv4, neon, idiv, crc
#   <prefix>_ARM_CODE      Thumb-2, Thumb or ARM: the instruction set built
#   <prefix>_TRIPLE        the compiler's target triple
# Read once per compiler and flags, however often asked.
function(zorv_cpuinfo_compiler_facts language prefix)
    set(command ${CMAKE_${language}_COMPILER})
    if(CMAKE_${language}_COMPILER_TARGET AND CMAKE_${language}_COMPILER_ID MATCHES "Clang")
        list(APPEND command "--target=${CMAKE_${language}_COMPILER_TARGET}")
    endif()
    set(flags "${CMAKE_${language}_FLAGS}")
    if(CMAKE_BUILD_TYPE)
        string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
        string(APPEND flags " ${CMAKE_${language}_FLAGS_${build_type}}")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(APPEND command ${flags})
    set(source_language c)
    if(language STREQUAL "CXX")
        set(source_language c++)
    endif()
    string(MD5 key "${command}")
    get_property(read GLOBAL PROPERTY _ZORV_CPUINFO_COMPILER_FACTS_${key} SET)
    if(NOT read)
        execute_process(COMMAND ${command} -dM -E -x ${source_language} /dev/null
                        OUTPUT_VARIABLE macros ERROR_VARIABLE error RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            list(JOIN command " " shown)
            message(FATAL_ERROR "cpuinfo: ${shown} -dM -E did not list its macros (${status}): "
                                "${error}")
        endif()
        set(triple ${CMAKE_${language}_COMPILER_TARGET})
        if(NOT triple)
            execute_process(COMMAND ${command} -dumpmachine OUTPUT_VARIABLE triple
                            OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        endif()
        set_property(GLOBAL PROPERTY _ZORV_CPUINFO_COMPILER_FACTS_${key} "${macros}")
        set_property(GLOBAL PROPERTY _ZORV_CPUINFO_COMPILER_TRIPLE_${key} "${triple}")
    endif()
    get_property(macros GLOBAL PROPERTY _ZORV_CPUINFO_COMPILER_FACTS_${key})
    get_property(triple GLOBAL PROPERTY _ZORV_CPUINFO_COMPILER_TRIPLE_${key})
    zorv_cpuinfo_facts_of_macros("${macros}" "${triple}" facts)
    foreach(name IN ITEMS PROCESSOR POINTER_SIZE FLOAT_ABI ARM_ARCH ARM_FEATURES ARM_CODE TRIPLE)
        set(${prefix}_${name} "${facts_${name}}" PARENT_SCOPE)
    endforeach()
endfunction()

# zorv_cpuinfo_facts_of_macros(<macros> <triple> <prefix>): the facts above,
# from a compiler's -dM -E listing.
function(zorv_cpuinfo_facts_of_macros macros triple prefix)
    # Each macro matched whole, at the start of its line: __ARM_FP is not
    # __ARM_FP16_ARGS, nor __ARM_NEON __ARM_NEON_FP.
    set(macros "\n${macros}")
    set(processor unknown)
    if(macros MATCHES "\n#define __aarch64__ ")
        set(processor aarch64)
    elseif(macros MATCHES "\n#define __arm__ ")
        set(processor arm)
    elseif(macros MATCHES "\n#define __x86_64__ ")
        set(processor x86_64)
    elseif(macros MATCHES "\n#define __i386__ ")
        set(processor i386)
    endif()
    set(pointer_size "")
    if(macros MATCHES "\n#define __SIZEOF_POINTER__ ([0-9]+)")
        set(pointer_size ${CMAKE_MATCH_1})
    endif()
    set(float_abi -)
    set(arm_arch -)
    set(arm_features "")
    set(arm_code -)
    if(processor STREQUAL "arm")
        set(float_abi soft)
        if(macros MATCHES "\n#define __ARM_PCS_VFP ")
            set(float_abi hard)
        endif()
        if(macros MATCHES "\n#define __ARM_ARCH ([0-9]+)")
            set(arm_arch ${CMAKE_MATCH_1})
        endif()
        # macro | what the code may then use
        foreach(entry IN ITEMS "__ARM_ARCH_5TE__|v5te" "__ARM_ARCH_5TEJ__|v5te"
                               "__ARM_ARCH_ISA_THUMB 2|thumb2" "__ARM_FP|vfp"
                               "__ARM_NEON|neon" "__ARM_FEATURE_IDIV|idiv"
                               "__ARM_FEATURE_FMA|vfpv4" "__ARM_FP 14|vfpv4"
                               "__ARM_FEATURE_CRC32|crc")
            string(REPLACE "|" ";" entry "${entry}")
            list(GET entry 0 macro)
            list(GET entry 1 feature)
            if(macros MATCHES "\n#define ${macro}[ \n]")
                list(APPEND arm_features ${feature})
            endif()
        endforeach()
        # Exclusive loads of bytes and halves: ARMv6K, not ARMv6.
        if(macros MATCHES "\n#define __ARM_FEATURE_LDREX ([0-9]+)" AND CMAKE_MATCH_1 GREATER 4)
            list(APPEND arm_features v6k)
        endif()
        list(REMOVE_DUPLICATES arm_features)
        set(arm_code ARM)
        if(macros MATCHES "\n#define __thumb2__ ")
            set(arm_code Thumb-2)
        elseif(macros MATCHES "\n#define __thumb__ ")
            set(arm_code Thumb)
        endif()
    endif()
    foreach(name IN ITEMS processor pointer_size float_abi arm_arch arm_features arm_code triple)
        string(TOUPPER "${name}" upper)
        set(${prefix}_${upper} "${${name}}" PARENT_SCOPE)
    endforeach()
endfunction()
