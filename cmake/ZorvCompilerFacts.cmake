# SPDX-License-Identifier: MIT
# zorv_cpuinfo_compiler_facts(<language> <prefix>): what <language>'s compiler
# builds for the module's objects, read from the predefined macros of an
# object it compiled exactly as CMake compiles them (the compiler's own
# arguments, sysroot, target, external toolchain, the flags with the build
# type's, the directory's compile options), rather than from its triple,
# which an SDK's vendor names as it likes, and which says nothing of the tune:
#   <prefix>_PROCESSOR     arm (32-bit), aarch64, x86_64, i386, or unknown
#   <prefix>_POINTER_SIZE  in bytes
#   <prefix>_FLOAT_ABI     hard or soft on 32-bit ARM (softfp passes arguments
#                          as soft does, and links with it), else -
#   <prefix>_ARM_ARCH      the architecture's version on 32-bit ARM (5 to 8), else -
#   <prefix>_ARM_FEATURES  on 32-bit ARM, what the code may use beyond its
#                          version's oldest core: v5te, v6k, thumb2, vfp,
#                          vfpv4, neon, idiv, crc
#   <prefix>_ARM_CODE      Thumb-2, Thumb or ARM: the instruction set built
#   <prefix>_TRIPLE        the compiler's target triple, as that command says it
#   <prefix>_SYSROOT       that command's -print-sysroot, empty where it has none
# Read once per compiler and settings, however often asked.
set(_ZORV_CPUINFO_FACTS_MACROS
    __aarch64__ __arm__ __x86_64__ __i386__ __SIZEOF_POINTER__ __ARM_PCS_VFP __ARM_ARCH
    __ARM_ARCH_5TE__ __ARM_ARCH_5TEJ__ __ARM_ARCH_ISA_THUMB __ARM_FP __ARM_NEON
    __ARM_FEATURE_IDIV __ARM_FEATURE_FMA __ARM_FEATURE_CRC32 __ARM_FEATURE_LDREX __thumb__
    __thumb2__)
function(zorv_cpuinfo_compiler_facts language prefix)
    # The configuration whose flags the objects get: a multi-config build's
    # default, where it names one.
    set(configuration "${CMAKE_BUILD_TYPE}")
    if(NOT configuration AND CMAKE_CONFIGURATION_TYPES)
        set(configuration "${CMAKE_DEFAULT_BUILD_TYPE}")
        if(NOT configuration)
            list(GET CMAKE_CONFIGURATION_TYPES 0 configuration)
        endif()
    endif()
    string(TOUPPER "${configuration}" upper_configuration)
    get_directory_property(options COMPILE_OPTIONS)
    set(settings "${CMAKE_${language}_COMPILER}" "${CMAKE_${language}_COMPILER_ARG1}"
        "${CMAKE_SYSROOT}" "${CMAKE_SYSROOT_COMPILE}" "${CMAKE_${language}_COMPILER_TARGET}"
        "${CMAKE_${language}_COMPILER_EXTERNAL_TOOLCHAIN}" "${CMAKE_${language}_FLAGS}"
        "${configuration}" "${CMAKE_${language}_FLAGS_${upper_configuration}}" "${options}")
    string(MD5 key "${language};${settings}")
    get_property(read GLOBAL PROPERTY _ZORV_CPUINFO_COMPILER_FACTS_${key} SET)
    if(NOT read)
        _zorv_cpuinfo_probe(${language} ${key} "${configuration}" "${options}" macros triple
                            sysroot)
        set_property(GLOBAL PROPERTY _ZORV_CPUINFO_COMPILER_FACTS_${key} "${macros}")
        set_property(GLOBAL PROPERTY _ZORV_CPUINFO_COMPILER_TRIPLE_${key} "${triple}")
        set_property(GLOBAL PROPERTY _ZORV_CPUINFO_COMPILER_SYSROOT_${key} "${sysroot}")
    endif()
    get_property(macros GLOBAL PROPERTY _ZORV_CPUINFO_COMPILER_FACTS_${key})
    get_property(triple GLOBAL PROPERTY _ZORV_CPUINFO_COMPILER_TRIPLE_${key})
    get_property(sysroot GLOBAL PROPERTY _ZORV_CPUINFO_COMPILER_SYSROOT_${key})
    zorv_cpuinfo_facts_of_macros("${macros}" "${triple}" facts)
    foreach(name IN ITEMS PROCESSOR POINTER_SIZE FLOAT_ABI ARM_ARCH ARM_FEATURES ARM_CODE TRIPLE)
        set(${prefix}_${name} "${facts_${name}}" PARENT_SCOPE)
    endforeach()
    set(${prefix}_SYSROOT "${sysroot}" PARENT_SCOPE)
endfunction()

# _zorv_cpuinfo_probe(<language> <key> <configuration> <options> <macros
# variable> <triple variable> <sysroot variable>): compiles the probe with
# try_compile, as CMake compiles any object of <language>, and reads it: the
# macros as a -dM -E listing in decimal (the compiler evaluated each value,
# hex or octal as it wrote it), and what the same command line says of its
# triple and sysroot, asked by a launcher that runs the compile first.
function(_zorv_cpuinfo_probe language key configuration options macros_variable
         triple_variable sysroot_variable)
    set(dir "${CMAKE_BINARY_DIR}/CMakeFiles/zorv_cpuinfo_facts/${key}")
    file(REMOVE_RECURSE "${dir}")
    # Each macro's name spelled out as characters, beside its value's digits,
    # in one array that the object keeps whole.
    string(CONCAT probe "/* Written by ZorvCompilerFacts.cmake; compiled, never linked or run. */\n"
              "#define ZORV_DIGIT(v, p) ('0' + ((v) / (p)) % 10)\n"
              "#define ZORV_DIGITS(v) ZORV_DIGIT(v, 10000), ZORV_DIGIT(v, 1000), "
              "ZORV_DIGIT(v, 100), ZORV_DIGIT(v, 10), ZORV_DIGIT(v, 1)\n")
    set(index 0)
    foreach(macro IN LISTS _ZORV_CPUINFO_FACTS_MACROS)
        string(REGEX REPLACE "(.)" "'\\1', " spelt "INFO:zorv_macro[${macro}=")
        # 0 + ... + 0: a macro defined empty reads as 0.
        string(APPEND probe "#ifdef ${macro}\nextern const char zorv_info_${index}[];\n"
               "const char zorv_info_${index}[] = {${spelt}ZORV_DIGITS(0 + ${macro} + 0), "
               "']', '\\0'};\n#endif\n")
        math(EXPR index "${index} + 1")
    endforeach()
    set(extension c)
    if(language STREQUAL "CXX")
        set(extension cpp)
    endif()
    file(WRITE "${dir}/probe.${extension}" "${probe}")
    # Written, then copied to be executable: file(CHMOD) needs CMake 3.19.
    file(WRITE "${dir}/written/launcher"
         "#!/bin/sh\n# Compiles as asked, then asks the same command its triple and sysroot.\n"
         "dir=$(dirname \"$0\")\n\"$@\" || exit\n"
         "\"$@\" -dumpmachine >\"$dir/dumpmachine.txt\" 2>/dev/null\n"
         "\"$@\" -print-sysroot >\"$dir/print-sysroot.txt\" 2>/dev/null\nexit 0\n")
    file(COPY "${dir}/written/launcher" DESTINATION "${dir}/bin"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                          WORLD_READ WORLD_EXECUTE)
    # Compiled, never linked: link-time code holds no readable data, so the
    # module's need comes last.
    set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
    set(CMAKE_TRY_COMPILE_CONFIGURATION "${configuration}")
    try_compile(compiled "${dir}/build" "${dir}/probe.${extension}"
                CMAKE_FLAGS "-DCMAKE_${language}_COMPILER_LAUNCHER=${dir}/bin/launcher"
                COMPILE_DEFINITIONS ${options} -fno-lto
                OUTPUT_VARIABLE output COPY_FILE "${dir}/probe.a")
    set(macros "")
    if(compiled AND EXISTS "${dir}/probe.a")
        file(STRINGS "${dir}/probe.a" lines REGEX "INFO:zorv_macro\\[[A-Za-z0-9_]+=[0-9]+\\]")
        foreach(line IN LISTS lines)
            if(line MATCHES "INFO:zorv_macro\\[([A-Za-z0-9_]+)=0*([0-9]+)\\]")
                string(APPEND macros "#define ${CMAKE_MATCH_1} ${CMAKE_MATCH_2}\n")
            endif()
        endforeach()
    endif()
    if(NOT macros OR NOT EXISTS "${dir}/bin/dumpmachine.txt")
        file(WRITE "${dir}/output.log" "${output}")
        # The compiler and every argument CMake gives it, each named.
        string(TOUPPER "${configuration}" upper_configuration)
        set(arguments "")
        foreach(given IN ITEMS "COMPILER_ARG1|its own arguments" "COMPILER_TARGET|the target"
                               "COMPILER_EXTERNAL_TOOLCHAIN|the external toolchain"
                               "FLAGS|the flags" "FLAGS_${upper_configuration}|the build type's")
            string(REPLACE "|" ";" given "${given}")
            list(GET given 0 variable)
            list(GET given 1 shown)
            string(STRIP "${CMAKE_${language}_${variable}}" value)
            if(value)
                string(APPEND arguments ", ${shown} '${value}'")
            endif()
        endforeach()
        foreach(variable IN ITEMS CMAKE_SYSROOT CMAKE_SYSROOT_COMPILE)
            if(${variable})
                string(APPEND arguments ", ${variable} '${${variable}}'")
            endif()
        endforeach()
        if(options)
            string(APPEND arguments ", the directory's compile options '${options}'")
        endif()
        if(arguments)
            string(SUBSTRING "${arguments}" 2 -1 arguments)
            set(arguments " (given ${arguments})")
        endif()
        if(NOT compiled)
            set(problem "could not compile it (its log: ${dir}/output.log)")
        elseif(NOT macros)
            set(problem "compiled it into an object that holds none of the macros (${dir}/probe.a)")
        else()
            set(problem "compiled it without the launcher that asks its triple: the generator runs "
                        "no compiler launcher")
        endif()
        message(FATAL_ERROR
            "cpuinfo: the target is read from a probe compiled as the module's objects are, and "
            "the ${language} compiler '${CMAKE_${language}_COMPILER}'${arguments} ${problem}: "
            "set CMAKE_${language}_COMPILER, and CMAKE_${language}_FLAGS, CMAKE_SYSROOT or "
            "CMAKE_${language}_COMPILER_TARGET, to a compiler that builds for the target, with "
            "a Makefile or Ninja generator")
    endif()
    set(triple "${CMAKE_${language}_COMPILER_TARGET}")
    if(NOT triple)
        file(STRINGS "${dir}/bin/dumpmachine.txt" triple LIMIT_COUNT 1)
    endif()
    set(sysroot "")
    if(EXISTS "${dir}/bin/print-sysroot.txt")
        file(STRINGS "${dir}/bin/print-sysroot.txt" sysroot LIMIT_COUNT 1)
    endif()
    set(${macros_variable} "${macros}" PARENT_SCOPE)
    set(${triple_variable} "${triple}" PARENT_SCOPE)
    set(${sysroot_variable} "${sysroot}" PARENT_SCOPE)
endfunction()

# _zorv_cpuinfo_macro_number(<macros> <name> <variable>): the value of that
# macro of a listing (each line "#define NAME VALUE") as C reads an integer
# literal, hex (0x), octal (a leading 0) or decimal, with any suffix, in
# decimal; empty where it is not defined as one.
function(_zorv_cpuinfo_macro_number macros name variable)
    set(value "")
    if(macros MATCHES "\n#define ${name} ([0-9A-Fa-fXx]+)[uUlL]*\n")
        set(literal "${CMAKE_MATCH_1}")
        if(literal MATCHES "^0[xX]([0-9A-Fa-f]+)$")
            math(EXPR value "0x${CMAKE_MATCH_1}")
        elseif(literal MATCHES "^0([0-7]*)$")
            set(digits "${CMAKE_MATCH_1}")
            string(LENGTH "${digits}" length)
            set(value 0)
            set(index 0)
            while(index LESS length)
                string(SUBSTRING "${digits}" ${index} 1 digit)
                math(EXPR value "${value} * 8 + ${digit}")
                math(EXPR index "${index} + 1")
            endwhile()
        elseif(literal MATCHES "^[1-9][0-9]*$")
            set(value "${literal}")
        endif()
    endif()
    set(${variable} "${value}" PARENT_SCOPE)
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
    _zorv_cpuinfo_macro_number("${macros}" __SIZEOF_POINTER__ pointer_size)
    set(float_abi -)
    set(arm_arch -)
    set(arm_features "")
    set(arm_code -)
    if(processor STREQUAL "arm")
        set(float_abi soft)
        if(macros MATCHES "\n#define __ARM_PCS_VFP ")
            set(float_abi hard)
        endif()
        _zorv_cpuinfo_macro_number("${macros}" __ARM_ARCH arm_arch)
        if(arm_arch STREQUAL "")
            set(arm_arch -)
        endif()
        # macro | what the code may then use
        foreach(entry IN ITEMS "__ARM_ARCH_5TE__|v5te" "__ARM_ARCH_5TEJ__|v5te"
                               "__ARM_ARCH_ISA_THUMB 2|thumb2" "__ARM_FP|vfp"
                               "__ARM_NEON|neon" "__ARM_FEATURE_IDIV|idiv"
                               "__ARM_FEATURE_FMA|vfpv4" "__ARM_FEATURE_CRC32|crc")
            string(REPLACE "|" ";" entry "${entry}")
            list(GET entry 0 macro)
            list(GET entry 1 feature)
            if(macros MATCHES "\n#define ${macro}[ \n]")
                list(APPEND arm_features ${feature})
            endif()
        endforeach()
        # Half, single and double precision: VFPv4 (or ARMv8's unit).
        _zorv_cpuinfo_macro_number("${macros}" __ARM_FP fp)
        if(fp EQUAL 14)
            list(APPEND arm_features vfpv4)
        endif()
        # Exclusive loads of bytes and halves: ARMv6K, not ARMv6.
        _zorv_cpuinfo_macro_number("${macros}" __ARM_FEATURE_LDREX ldrex)
        if(ldrex GREATER 4)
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
