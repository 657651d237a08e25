#!/usr/bin/env python3
"""A row is what its preset claims (ZORV_ROW_CLAIMS), read from what the build
made: the command that compiled the module's source, the module's objects, a
test program, and the tests ctest lists. Every claim is also checked absent
where it is not claimed. Every row's module is compiled position-independent
and without exception handling, its warnings errors.

Claims:
  gcc | clang           the compiler that compiled the module
  optimised             -O1 and up with NDEBUG; otherwise no -O1 and up
  lto=bitcode|slim|fat  the objects' link-time code; none claimed: none
  static                the programs are static
  sanitized             compiled with -fsanitize=; asan | tsan: which
  hardened              Debian's package flags, all hardening and LTO, and a
                        program linked with relro and now
  platform              the programs link the emulated C library
  arm=<target>          the objects' ARM build attributes and code, as
                        cmake/toolchains/arm-targets.cmake describes the target
  lld                   lld linked the test program
  valgrind              ctest runs the programs under valgrind
  lint | bench          the analysers' tests, the benchmark's
  flag-sets             the Make recipe's cases under distributions' flags
  paths                 the sources and the build lie under a path with a
                        space, +, [, ( and .
  shell-paths           ... with a # and a $
  <claim>@<configuration> claims it for that configuration alone.
"""
import argparse
import os
import re
import shlex
import subprocess
import sys

# The checkout is left as it is: no compiled modules beside the sources.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import built  # noqa: E402  (the one reader, beside this check)
import matrix  # noqa: E402

# The tests each row must run, by what it claims: test, and the claims it
# needs (+) or must not have (-). "cross" holds for any ARM target.
EXPECTED_TESTS = [
    ("module_defines_only_hidden_symbols", ""), ("boundary_dynamic_symbols", ""),
    ("reader_reads_as_its_cases_say", ""),
    ("module_needs_only_the_c_library", "-sanitized"),
    ("module_has_no_writable_data", "-sanitized"),
    ("linking_module_installs_and_runs_downstream", ""),
    ("example_prints_the_description", ""), ("example_reports_exhausted_memory", ""),
    ("linking_static-parent_installs_and_runs_downstream", ""),
    ("linking_shared-parent_installs_and_runs_downstream", "-static"),
    ("linking_c-static-parent_installs_and_runs_downstream", "-sanitized"),
    ("linking_c-shared-parent_installs_and_runs_downstream", "-sanitized,-static"),
    ("linking_make_recipe_shared_c_library_links_the_module", "-sanitized,-static"),
    ("linking_make_pkg_config_static_c_library_links_the_module", "-sanitized"),
    ("linking_meson_pkg_config_shared_c_library_links_the_module", "-sanitized,-static,-cross"),
    ("header_pairs_description_with_free", "+gcc"),
    ("header_pairs_description_with_free_for_cxx", "+gcc"),
    ("linking_tests_find_assert13_apart_from_the_module", ""),
    ("linking_export_recipe_exports_both_operations", "-static"),
    ("linking_pkg_config_file_fits_every_install", "-cross"),
    ("linking_debug_and_release_share_a_prefix", "-cross"),
    ("linking_meson_subproject_static_c_library_links_the_module", "-sanitized,-cross"),
    ("wrapper_fails_a_program_with_a_memory_error", "+valgrind"),
    ("wrapper_fails_a_program_with_a_leak", "+valgrind"),
    ("sanitizer_rejects_a_heap_overflow", "+asan"),
    ("sanitizer_rejects_an_undefined_behaviour", "+asan"),
    ("sanitizer_rejects_a_data_race", "+tsan"),
    ("presets_are_the_rows_and_test_each_configuration", "+lint"),
    ("test_script_runs_every_row_named", "+lint"),
    ("example_preset_builds_without_googletest", "+lint"),
    ("analyser_rejects_a_misformatted_file", "+lint"),
    ("analyser_rejects_a_tidy_violation", "+lint"),
    ("analyser_rejects_a_cppcheck_finding", "+lint"),
    ("matrix_is_written_out_everywhere", "+lint"),
    ("meson_build_is_the_readme_recipe", "+lint"),
    ("linking_make_recipe_shared_c_library_links_the_module_under_debian_lto_flags", "+flag-sets"),
    ("linking_meson_recipe_shared_c_library_links_the_module_under_fedora_flags", "+flag-sets"),
    ("linking_cxx_only_parent_decides_with_its_cxx_compiler", "+cross"),
    ("linking_cxx_only_parent_decides_with_its_cxx_compiler", "+platform"),
    ("linking_cross_downstream_skips_the_host_package", "+cross"),
    ("emulator_traps_an_instruction_beyond_the_baseline", "+cross"),
    ("emulator_runs_the_baseline_program", "+cross"),
]
PATH_CHARACTERS = {"paths": (" ", "+", "[", "(", "."), "shell-paths": ("#", "$")}


def claims_here(claims, config):
    here = []
    for entry in claims:
        name, _, only = entry.partition("@")
        if not only or only == config:
            here.append(name)
    return here


def sanitizers(tokens):
    kinds = set()
    for token in tokens:
        if token.startswith("-fsanitize="):
            kinds.update(token[len("-fsanitize="):].split(","))
    return kinds


def debian_flags(dpkg_buildflags):
    """Every flag dpkg-buildflags gives C++ with all hardening and LTO."""
    environment = dict(os.environ, DEB_BUILD_MAINT_OPTIONS="hardening=+all optimize=+lto")
    flags = []
    for kind in ("CPPFLAGS", "CXXFLAGS"):
        flags += shlex.split(subprocess.run([dpkg_buildflags, "--get", kind], env=environment,
                                            capture_output=True, text=True, check=True).stdout)
    return [flag for flag in flags if not flag.startswith("-ffile-prefix-map=")]


def arm_target_built(arguments, files):
    """The ARM target the objects are built for, by the table, or 'none'."""
    attributes = "\n".join(built.arm_attributes(arguments.gnu_readelf, files)) + "\n"
    names = [s["name"] for path in files for s in built.symbols(arguments.readelf, path)]
    thumb = any(re.fullmatch(r"\$t(\.\d+)?", name) for name in names)
    arm = any(re.fullmatch(r"\$a(\.\d+)?", name) for name in names)

    def has(tag, value):
        return (f"{tag}:" not in attributes) if value == "-" else (f"{tag}: {value}\n" in attributes)

    found = "none"
    for name, target in matrix.arm_targets().items():
        code = (arm and not thumb) if target["code"] == "ARM" else (
            has("Tag_THUMB_ISA_use", target["code"]) and thumb and not arm)
        holds = {
            "architecture": has("Tag_CPU_arch", target["architecture"]),
            "float ABI": has("Tag_ABI_VFP_args",
                             "VFP registers" if target["float ABI"] == "hard" else "-"),
            "FP": has("Tag_FP_arch", target["FP architecture"]),
            "NEON": has("Tag_Advanced_SIMD_arch", target["NEON"]),
            "code": code,
        }
        print(f"ARM target {name}: " + ", ".join(f"{k} {v}" for k, v in holds.items()))
        if all(holds.values()):
            found = name
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    for option in ("claims", "commands", "files", "program", "readelf", "gnu-readelf", "ctest",
                   "source-dir", "build-dir", "link-command-file", "work-dir"):
        parser.add_argument(f"--{option}", required=True)
    parser.add_argument("--config", default="")
    parser.add_argument("--dpkg-buildflags", default="")
    arguments = parser.parse_args()
    if not arguments.claims:
        print("the row claims nothing", file=sys.stderr)
        return 1
    claims = claims_here(arguments.claims.split(";"), arguments.config)
    files = [path for path in arguments.files.split(";") if path]
    failures = []
    built_facts = {}

    def claim(name, holds):
        claimed = name in claims
        built_facts[name] = holds
        print(f"{name}: claimed {claimed}, built {holds}")
        if claimed != holds:
            failures.append(f"{name}: claimed {claimed}, but what was built says {holds}")

    # The command that compiled main/cpuinfo.cpp into the module's object.
    module_objects = [path for path in files if path.endswith("/cpuinfo.cpp.o")]
    if len(module_objects) != 1:
        raise built.Unreadable(f"not one object of main/cpuinfo.cpp among {files}")
    command = built.compile_command(arguments.commands, module_objects[0])
    print(f"the module was compiled with: {command}")
    tokens = shlex.split(command)
    for flag in ("-fPIC", "-fno-exceptions", "-Werror"):
        if flag not in tokens:
            failures.append(f"the module was compiled without {flag}")
    # The module's needs follow the user's flags: a -fexceptions of theirs, as
    # a distribution's flags carry, comes first and loses.
    exception_flags = [t for t in tokens if t in ("-fexceptions", "-fno-exceptions")]
    if exception_flags[-1:] != ["-fno-exceptions"]:
        failures.append(f"the module's last exception flag is {exception_flags[-1:]}, "
                        "not -fno-exceptions")

    compiler = os.path.basename(tokens[0])
    gcc = bool(re.fullmatch(r"([A-Za-z0-9_.]+-)*g\+\+(-\d+)?", compiler))
    clang = bool(re.fullmatch(r"([A-Za-z0-9_.]+-)*clang\+\+(-\d+)?", compiler))
    claim("gcc", gcc)
    claim("clang", clang)
    levels = [t for t in tokens if re.fullmatch(r"-O[0-9sgz]?|-Ofast", t)]
    level = levels[-1] if levels else "-O0"
    optimising = bool(re.fullmatch(r"-O[1-9s]|-Ofast", level))
    claim("optimised", optimising and "-DNDEBUG" in tokens)
    if optimising and "-DNDEBUG" not in tokens and "hardened" not in claims:
        failures.append("the module is optimised without NDEBUG, in a row that claims neither")
    # The length check as the optimiser leaves it, read from the symbols the
    # module's code refers to (linked into machine code where it holds only
    # link-time code): g++ at -O1 and up proves the check and folds it away,
    # calling neither strlen nor __assert13; clang++ keeps its strlen. malloc
    # must be among the calls, so that an empty reading cannot pass.
    if optimising:
        table = built.module_symbols(arguments.readelf, arguments.link_command_file,
                                     arguments.work_dir, files)
        referenced = {s["name"] for s in table if s["section"] == "UND"}
        calls = [name for name in ("malloc", "strlen", "__assert13") if name in referenced]
        print(f"the module's code at {level} calls: {', '.join(calls)}")
        if "malloc" not in calls:
            failures.append(f"the module's code, as read, calls no malloc: {sorted(referenced)}")
        elif gcc and ("strlen" in calls or "__assert13" in calls):
            failures.append(f"g++ kept the length check: the module's code calls {calls}")
        elif clang and "strlen" not in calls:
            failures.append(f"clang++ no longer keeps strlen, as the README says: {calls}")

    kinds = sanitizers(tokens)
    claim("sanitized", bool(kinds))
    claim("asan", {"address", "undefined"} <= kinds)
    claim("tsan", "thread" in kinds)

    # Link-time code: GCC's beside machine code (fat) or alone (slim), or
    # LLVM bitcode.
    code_kinds = {built.code_kind(arguments.readelf, path) for path in files}
    lto = next((kind for kind in ("bitcode", "slim", "fat") if kind in code_kinds), "none")
    claimed_lto = next((c.split("=", 1)[1] for c in claims if c.startswith("lto=")), "none")
    print(f"link-time code: claimed {claimed_lto}, built {lto}")
    if lto != claimed_lto:
        failures.append(f"link-time code: claimed {claimed_lto}, the objects hold {lto}")

    # The program: static, linked by lld, on the emulated C library, hardened.
    program = built.program(arguments.readelf, arguments.program)
    claim("static", not program["needed"])
    claim("lld", any(re.search(r"Linker: ([A-Za-z]+ )?LLD ", text) for text in program["comment"]))
    claim("platform", "libzorv_fixture_libc.so" in program["needed"])
    hardened = False
    if arguments.dpkg_buildflags:
        expected = debian_flags(arguments.dpkg_buildflags)
        missing = [flag for flag in expected if flag not in tokens]
        print(f"Debian's flags {expected}; missing from the module's command: {missing}")
        hardened = bool(expected) and not missing and program["bind-now"] and program["relro"]
    claim("hardened", hardened)

    arm_claimed = next((c.split("=", 1)[1] for c in claims if c.startswith("arm=")), "none")
    # Read from the module's machine code: link-time code carries no attributes.
    arm_built = arm_target_built(arguments, built.module_code(
        arguments.readelf, arguments.link_command_file, arguments.work_dir, files))
    print(f"ARM target: claimed {arm_claimed}, built {arm_built}")
    if arm_built != arm_claimed:
        failures.append(f"ARM target: claimed {arm_claimed}, the objects are built for {arm_built}")

    for name, characters in PATH_CHARACTERS.items():
        claim(name, all(character in directory for character in characters
                        for directory in (arguments.source_dir, arguments.build_dir)))

    # What ctest runs, and which tests it lists.
    listing = built.ctest_listing(arguments.ctest, arguments.build_dir, arguments.config)
    names = [test["name"] for test in listing]
    launchers = [os.path.basename(test["command"][0]) for test in listing
                 if test["name"] == "cpuinfo_test"]
    claim("valgrind", bool(launchers) and launchers[0].startswith("valgrind"))
    claim("lint", "clang_format" in names and "cppcheck" in names)
    claim("bench", "bench_runs_briefly" in names)
    claim("flag-sets", "linking_make_recipe_shared_c_library_links_the_module_under_fedora_flags"
          in names)

    holding = set(claims) | ({"cross"} if arm_claimed != "none" else set())
    for test, conditions in EXPECTED_TESTS:
        due = all((condition[1:] in holding) == (condition[0] == "+")
                  for condition in conditions.split(",") if condition)
        if due and test not in names:
            failures.append(f"ctest does not list {test}, which this row must run")

    if failures:
        print(f"the row is not what it claims ({';'.join(claims)}):\n  " + "\n  ".join(failures),
              file=sys.stderr)
        return 1
    print(f"the row is what it claims: {';'.join(claims)}")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (built.Unreadable, OSError, subprocess.CalledProcessError) as error:
        print(error, file=sys.stderr)
        sys.exit(1)
