#!/usr/bin/env python3
"""A row is what its preset claims (ZORV_ROW_CLAIMS), read from what the build
made: the command that compiled the module's source, the module's objects, a
test program, and the tests ctest lists. Every claim is checked present where
claimed and absent where not, and the check shows, on what this row built,
that each claim toggled (one claimed that is not, one dropped that is, a
value changed) fails it. Every row's module is compiled position-independent
and without exception handling, its warnings errors. The claims, and what
each says: tests/rows/matrix.py CLAIMS. The tests a row must run: by its
claims (EXPECTED_TESTS), and one per directory of a group of cases
(tests/linking/link_shapes/, the lint's sources), found here on their own.
"""
import argparse
import json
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
# needs (+) or must not have (-). "cross" holds for a module built for
# another machine than this one, "arm" for any ARM target of the table.
EXPECTED_TESTS = [
    ("module_defines_only_hidden_symbols", ""), ("boundary_dynamic_symbols", ""),
    ("reader_reads_as_its_cases_say", ""), ("runners_reject_what_they_must", ""),
    ("checks_judge_as_their_cases_say", ""),
    ("arm_choice_reads_as_its_cases_say", ""),
    ("row_installs_what_its_checks_need", ""),
    ("linking_row_stops_at_an_unknown_claim", ""),
    ("linking_tests_in_a_parent_stop_configure", ""),
    ("linking_module_tests_follow_the_ctest_switch", ""),
    ("linking_make_recipe_rebuilds_as_make_users_expect", "-sanitized,-static"),
    ("module_needs_only_the_c_library", "-sanitized"),
    ("module_has_no_writable_data", "-sanitized"),
    ("linking_module_installs_and_runs_downstream", ""),
    ("linking_found_module_parent_is_told_how_to_export", ""),
    ("linking_installed_module_through_interface_is_told", ""),
    ("linking_version_file_refuses_another_target", ""),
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
    ("matrix_is_written_out_everywhere", "+lint"), ("sources_carry_the_licence", "+lint"),
    ("meson_build_is_the_readme_recipe", "+lint"),
    ("cmake_files_keep_their_floor", "+lint"),
    ("faulty_checks_are_caught_by_their_cases", "+lint"), ("analyser_rejects_a_cmake_command_above_the_floor", "+lint"),
] + [
    ("linking_debian_package_builds_and_passes_its_tests", "+debian-package"),
    ("linking_debian_objects_are_the_same_from_two_checkouts", "+debian-package,-cross"),
    ("linking_meson_recipe_shared_c_library_links_the_module_under_fedora_flags", "+flag-sets"),
    ("linking_cxx_only_parent_decides_with_its_cxx_compiler", "+cross"),
    ("linking_cxx_only_parent_decides_with_its_cxx_compiler", "+platform"),
    ("linking_cross_downstream_skips_the_host_package", "+cross"),
    ("emulator_traps_an_instruction_beyond_the_baseline", "+arm"),
    ("emulator_runs_the_baseline_program", "+arm"),
    ("linking_cross_sub_build_keeps_the_emulator", "+cross"),
    ("runner_keeps_the_build_tree_status_and_streams", "+cross"),
    ("runner_contract_fails_where_the_build_tree_is_not_seen", "+cross"),
    ("linking_clang_reads_the_target_as_gcc_does", "+clang,+cross"),
    ("module_cases_are_each_caught_by_a_faulty_module", ""),
    ("module_cases_check_rejects_a_case_named_by_none", ""),
    ("suite_declares_its_tests_as_promised", ""),
    ("suite_declaration_check_rejects_its_faulty_artifacts", ""),
    ("arm_target_check_rejects_neon_code", "+arm=armhf"),
    ("arm_target_check_rejects_neon_code", "+arm=armv8hf"),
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


def debian_flags(dpkg_buildflags, environment):
    """Every flag dpkg-buildflags gives a C++ compile (CPPFLAGS, CXXFLAGS) in
    that environment, the map of the directory it runs in aside."""
    flags = []
    for kind in ("CPPFLAGS", "CXXFLAGS"):
        flags += shlex.split(subprocess.run([dpkg_buildflags, "--get", kind], env=environment,
                                            capture_output=True, text=True, check=True).stdout)
    return [flag for flag in flags if not flag.startswith("-ffile-prefix-map=")]


def hardened(dpkg_buildflags, tokens, program):
    """The module compiled with every flag of Debian's (its command's tokens),
    the program bound now and relro."""
    expected = debian_flags(dpkg_buildflags, dict(
        os.environ, DEB_BUILD_MAINT_OPTIONS="hardening=+all optimize=+lto"))
    missing = [flag for flag in expected if flag not in tokens]
    print(f"Debian's flags {expected}; missing from the module's command: {missing}; "
          f"the program bound now: {program['bind-now']}, relro: {program['relro']}")
    return bool(expected) and not missing and program["bind-now"] and program["relro"]


def arm_target_built(files):
    """The ARM target the objects are built for, by the table, or 'none'."""
    machines = {built.elf_machine(path) for path in files}
    print(f"the objects' ELF machines: {sorted(machines)}")
    if machines != {("EM_ARM", 32)}:
        return "none"
    names = [s["name"] for path in files for s in built.symbols(path)]
    return arm_target_of(built.arm_attributes(files), names)


# Each column of the targets' table (cmake/toolchains/arm-targets.txt), and
# the build attribute that says it, with its value for the column's text.
ARM_COLUMNS = {
    "architecture": ("Tag_CPU_arch", lambda value: value),
    "float ABI": ("Tag_ABI_VFP_args", lambda value: "VFP registers" if value == "hard" else "-"),
    "FP architecture": ("Tag_FP_arch", lambda value: value),
    "NEON": ("Tag_Advanced_SIMD_arch", lambda value: value),
    "code": ("Tag_THUMB_ISA_use", lambda value: value if value != "ARM" else None),
}


def arm_target_of(attributes, names):
    """The target of the table whose every column the objects' build
    attributes ('Tag: value' lines) and mapping symbols ($t Thumb, $a ARM,
    among names) say, or 'none'."""
    text = "\n".join(attributes) + "\n"
    thumb = any(re.fullmatch(r"\$t(\.\d+)?", name) for name in names)
    arm = any(re.fullmatch(r"\$a(\.\d+)?", name) for name in names)

    def has(tag, value):
        return (f"{tag}:" not in text) if value == "-" else (f"{tag}: {value}\n" in text)

    found = "none"
    for name, target in matrix.arm_targets().items():
        holds = {}
        for column, (tag, attribute_value) in ARM_COLUMNS.items():
            value = attribute_value(target[column])
            if column == "code":
                holds[column] = (arm and not thumb) if value is None else (
                    has(tag, value) and thumb and not arm)
            else:
                holds[column] = has(tag, value)
        print(f"ARM target {name}: " + ", ".join(f"{k} {v}" for k, v in holds.items()))
        if all(holds.values()):
            found = name
    return found


# The lint's sources, which tests/lint/lint.cmake takes from lint_directories
# (its command lint-directories): those of every top directory of the
# checkout but these, each unit a test.
NOT_LINTED = ("build", "debian")


def flag_set_names(source_dir):
    """The flag sets' names, as their table in tests/linking/CMakeLists.txt
    (its set(flag_sets ...) lines) gives them."""
    path = os.path.join(source_dir, "tests", "linking", "CMakeLists.txt")
    with open(path, encoding="utf-8") as stream:
        table = re.search(r"^\s*set\(flag_sets\n(.*?)\)$", stream.read(), re.M | re.S)
    names = re.findall(r'^\s*"([A-Za-z0-9_-]+)\|', table.group(1), re.M) if table else []
    if not names:
        raise built.Unreadable(f"no flag set in the table of {path}, so none is required")
    return names


def groups_of_cases(source_dir, holding):
    """The tests that a group of cases present in the checkout must give:
    one per link shape (but those a sanitizer cannot link), one per flag set
    of its table where the row claims them, one per faulty module (its
    control's, where it is one; the stand-in's only where the build has
    one), and one
    clang-tidy test per unit of the lint's sources, found by walking the
    directories, not by the globs that made the tests."""
    expected = []
    shapes = os.path.join(source_dir, "tests", "linking", "link_shapes")
    if not os.listdir(shapes):
        raise built.Unreadable(f"no link shape under {shapes}, so none is required")
    for case in sorted(os.listdir(shapes)):
        with open(os.path.join(shapes, case, "flow.txt"), encoding="utf-8") as stream:
            if "sanitized" in holding and "sanitized no" in stream.read().splitlines():
                continue
        told = os.path.exists(os.path.join(shapes, case, "result.txt"))
        expected.append(("linking_parent_is_told_at_configure_" if told
                         else "linking_parent_is_left_alone_") + case)
    if "flag-sets" in holding:
        expected += [f"linking_make_recipe_shared_c_library_links_the_module_under_"
                     f"{name.replace('-', '_')}_flags" for name in flag_set_names(source_dir)]
    faulty = os.path.join(source_dir, "tests", "module", "faulty_module")
    if not os.listdir(faulty):
        raise built.Unreadable(f"no faulty module under {faulty}, so none is required")
    for case in sorted(os.listdir(faulty)):
        with open(os.path.join(faulty, case, "caught.txt"), encoding="utf-8") as stream:
            caught = stream.read().splitlines()
        # A fault of the stand-in is built only where the build has one: not
        # on the emulated platform, whose C library has its own routine.
        if "source platform/assert13.cpp" in caught and "platform" in holding:
            continue
        expected.append(("module_tests_do_not_count_" if "control" in caught
                         else "module_tests_catch_") + case)
    if "lint" in holding:
        before = len(expected)
        for directory in lint_directories(source_dir):
            for top, _, names in os.walk(os.path.join(source_dir, directory)):
                relative = os.path.relpath(top, source_dir)
                if relative.startswith(os.path.join("tests", "lint", "seeded")):
                    continue
                expected += [f"clang_tidy:{os.path.join(relative, name)}" for name in sorted(names)
                             if name.endswith((".c", ".cpp"))]
        if len(expected) == before:
            raise built.Unreadable(f"no source to lint under {source_dir}, so none is required")
    return expected


def read_facts(arguments, files):
    """What was built, as each claim reads it; and the faults no claim
    excuses."""
    facts, faults = {}, []
    # The command that compiled main/cpuinfo.cpp into the module's object.
    module_objects = [path for path in files if path.endswith("/main/cpuinfo.cpp.o")]
    if len(module_objects) != 1:
        raise built.Unreadable(f"not one object of main/cpuinfo.cpp among {files}")
    command = built.compile_command(arguments.commands, module_objects[0])
    print(f"the module was compiled with: {command}")
    tokens = shlex.split(command)
    for flag in ("-fPIC", "-fno-exceptions", "-Werror"):
        if flag not in tokens:
            faults.append(f"the module was compiled without {flag}")
    # The module's needs follow the user's flags: a -fexceptions of theirs, as
    # a distribution's flags carry, comes first and loses.
    exception_flags = [t for t in tokens if t in ("-fexceptions", "-fno-exceptions")]
    if exception_flags[-1:] != ["-fno-exceptions"]:
        faults.append(f"the module's last exception flag is {exception_flags[-1:]}, "
                      "not -fno-exceptions")

    compiler = os.path.basename(tokens[0])
    gcc = bool(re.fullmatch(r"([A-Za-z0-9_.]+-)*g\+\+(-\d+)?", compiler))
    clang = bool(re.fullmatch(r"([A-Za-z0-9_.]+-)*clang\+\+(-\d+)?", compiler))
    facts["gcc"], facts["clang"] = gcc, clang
    # The last -O and -std of the command are what the compiler takes.
    levels = [t for t in tokens if re.fullmatch(r"-O[0-9sgz]?|-Ofast", t)]
    level = levels[-1] if levels else "-O0"
    facts["level="] = level
    standards = [t[len("-std="):] for t in tokens if t.startswith("-std=")]
    facts["std="] = standards[-1] if standards else "none"
    optimising = bool(re.fullmatch(r"-O[1-9s]|-Ofast", level))
    facts["optimised"] = optimising and "-DNDEBUG" in tokens
    if optimising and "-DNDEBUG" not in tokens and "hardened" not in arguments.claims.split(";"):
        faults.append("the module is optimised without NDEBUG, in a row that claims neither")
    # The length check as the optimiser leaves it, read from the symbols the
    # module's code refers to (linked into machine code where it holds only
    # link-time code): g++ at -O2 and up, where its string-length pass runs,
    # proves the check and folds it away, calling neither strlen nor
    # __assert13 (at -O1 and -Os that pass is off, and the calls stay);
    # clang++ keeps its strlen. malloc must be among the calls, so that an
    # empty reading cannot pass.
    if optimising:
        table = built.module_symbols(arguments.link_command_file,
                                     arguments.work_dir, files)
        referenced = {s["name"] for s in table if s["section"] == "UND"}
        calls = [name for name in ("malloc", "strlen", "__assert13") if name in referenced]
        print(f"the module's code at {level} calls: {', '.join(calls)}")
        if "malloc" not in calls:
            faults.append(f"the module's code, as read, calls no malloc: {sorted(referenced)}")
        elif gcc and level in ("-O2", "-O3", "-Ofast") and "-fno-optimize-strlen" not in tokens \
                and ("strlen" in calls or "__assert13" in calls):
            faults.append(f"g++ kept the length check: the module's code calls {calls}")
        elif clang and "strlen" not in calls:
            faults.append(f"clang++ no longer keeps strlen, as the README says: {calls}")

    kinds = sanitizers(tokens)
    facts["sanitized"] = bool(kinds)
    facts["asan"] = {"address", "undefined"} <= kinds
    facts["tsan"] = "thread" in kinds

    # Link-time code: GCC's beside machine code (fat) or alone (slim), or
    # LLVM bitcode.
    code_kinds = {built.code_kind(path) for path in files}
    facts["lto="] = next((kind for kind in ("bitcode", "slim", "fat") if kind in code_kinds),
                         "none")

    # The program: static, linked by lld, on the emulated C library, hardened.
    program = built.program(arguments.program)
    facts["static"] = not program["needed"]
    facts["lld"] = any(re.search(r"Linker: ([A-Za-z]+ )?LLD ", text) for text in program["comment"])
    facts["platform"] = "libzorv_fixture_libc.so" in program["needed"]
    facts["hardened"] = bool(arguments.dpkg_buildflags) and hardened(
        arguments.dpkg_buildflags, tokens, program)

    # Read from the module's machine code: link-time code carries no attributes.
    machine_code = built.module_code(arguments.link_command_file,
                                     arguments.work_dir, files)
    facts["arm="] = arm_target_built(machine_code)

    # Cross: the module's machine is not that of the interpreter running here.
    facts["cross"] = built.elf_machine(machine_code[0]) != built.elf_machine(
        os.path.realpath(sys.executable))
    for name, characters in PATH_CHARACTERS.items():
        facts[name] = all(character in directory for character in characters
                          for directory in (arguments.source_dir, arguments.build_dir))

    # The flag sets the build gave its flows (its row file), which the table's
    # reading must hold: read apart from it.
    row_file = os.path.join(arguments.build_dir, "tests", "linking",
                            f"row-{arguments.config}.json")
    with open(row_file, encoding="utf-8") as stream:
        facts["flag set names"] = sorted(json.load(stream)["flag_sets"])
    # What ctest runs, and which tests it lists.
    listing = built.ctest_listing(arguments.ctest, arguments.build_dir, arguments.config)
    names = [test["name"] for test in listing]
    launchers = [os.path.basename(test["command"][0]) for test in listing
                 if test["name"] == "cpuinfo_test"]
    facts["valgrind"] = bool(launchers) and launchers[0].startswith("valgrind")
    facts["lint"] = "clang_format" in names and "cppcheck" in names
    facts["bench"] = "bench_runs_briefly" in names
    facts["flag-sets"] = ("linking_make_recipe_shared_c_library_links_the_module_under_fedora_flags"
                          in names)
    facts["debian-package"] = "linking_debian_package_builds_and_passes_its_tests" in names
    facts["lto-unlinked"] = lto_shapes_skipped(listing)
    facts["tests"] = names
    formatting = [test.get("command", []) for test in listing if test["name"] == "clang_format"]
    facts["formatted"] = formatting[0][1:] if formatting else []
    return facts, faults


def lto_shapes_skipped(listing):
    """Whether ctest reports the LTO link shapes skipped where left unbuilt
    (the toolchain links no such code), rather than failed: each shape's
    test says one or the other."""
    shapes = {test["name"]: built.test_properties(test) for test in listing
              if re.fullmatch(r"linking_parent_is_(told_at_configure|left_alone)_lto-.*", test["name"])}
    kinds = {name: [kind for kind in ("SKIP_REGULAR_EXPRESSION", "FAIL_REGULAR_EXPRESSION")
                    if kind in properties] for name, properties in shapes.items()}
    print(f"the LTO link shapes, by what an unbuilt one does: {kinds}")
    if not shapes or any(len(found) != 1 for found in kinds.values()):
        raise built.Unreadable(f"ctest lists LTO link shapes {kinds}, not each one skipped or "
                               "failed where left unbuilt")
    skipped = {found[0] == "SKIP_REGULAR_EXPRESSION" for found in kinds.values()}
    if len(skipped) != 1:
        raise built.Unreadable(f"the LTO link shapes are not all alike: {kinds}")
    return skipped.pop()


def lint_directories(source_dir):
    """The checkout's top directories that hold a C or C++ source, as
    tests/lint/lint.cmake lints them: all but NOT_LINTED, hidden ones, and a
    build tree (one with a CMakeCache.txt, as debhelper's obj-<triple>)."""
    found = []
    for name in sorted(os.listdir(source_dir)):
        top = os.path.join(source_dir, name)
        if (name in NOT_LINTED or name.startswith(".") or not os.path.isdir(top)
                or os.path.exists(os.path.join(top, "CMakeCache.txt"))):
            continue
        if any(n.endswith((".c", ".cpp", ".h")) for _, _, names in os.walk(top) for n in names):
            found.append(name)
    if "main" not in found:
        raise built.Unreadable(f"no sources of the module under {source_dir}, so none is linted")
    return found


def lint_files(source_dir):
    """Every source and header the analysers are there for, found by walking
    the lint's directories: clang-format must be given each."""
    found = []
    for directory in lint_directories(source_dir):
        for top, _, names in os.walk(os.path.join(source_dir, directory)):
            if os.path.relpath(top, source_dir).startswith(os.path.join("tests", "lint", "seeded")):
                continue
            found += [os.path.join(top, name) for name in sorted(names)
                      if name.endswith((".c", ".cpp", ".h"))]
    if not any(path.endswith(".h") for path in found):
        raise built.Unreadable(f"no header to format under {source_dir}, so none is required")
    return found


# What a valued claim reads as where the row does not claim it.
UNCLAIMED = {"lto=": "none", "arm=": "none", "std=": "none"}


def verdict(claims, facts, source_dir):
    """Where the claims and what was built disagree, each said once."""
    failures = []
    for name in matrix.CLAIMS:
        built_value = facts[name]
        if name.endswith("="):
            claimed = next((c.split("=", 1)[1] for c in claims if c.startswith(name)),
                           UNCLAIMED.get(name))
            if claimed is not None and claimed != built_value:
                failures.append(f"{name}: claimed {claimed}, but what was built says {built_value}")
        elif (name in claims) != built_value:
            failures.append(f"{name}: claimed {name in claims}, but what was built says "
                            f"{built_value}")
    holding = (set(claims) | ({"cross"} if facts["cross"] else set())
               | ({"arm"} if facts["arm="] != "none" else set()))
    expected = [test for test, conditions in EXPECTED_TESTS
                if all((condition[1:] in holding) == (condition[0] == "+")
                       for condition in conditions.split(",") if condition)]
    expected += groups_of_cases(source_dir, holding)
    if "flag-sets" in holding and "flag set names" in facts:
        names = sorted(flag_set_names(source_dir))
        if names != facts["flag set names"]:
            failures.append(f"the flag sets' table reads as {names}, and the build gave its "
                            f"flows {facts['flag set names']}")
    failures += [f"ctest does not list {test}, which this row must run (EXPECTED_TESTS, or a "
                 "case directory)" for test in expected if test not in facts["tests"]]
    if "lint" in holding:
        given = {os.path.realpath(path) for path in facts["formatted"]}
        missed = [path for path in lint_files(source_dir) if os.path.realpath(path) not in given]
        if missed:
            failures.append(f"clang_format is given {len(given)} files, and not {missed}")
    return failures


def toggled(claims, facts):
    """Each claim changed once, as a row that misstated it would: one more
    claimed, one dropped, a value other than the one built."""
    for name in matrix.CLAIMS:
        if not name.endswith("="):
            yield name, ([c for c in claims if c != name] if name in claims else claims + [name])
            continue
        values = {"lto=": ["none", "bitcode", "slim", "fat"], "std=": ["none", "c++20", "c++11"],
                  "level=": ["-O0", "-O2", "-O3"],
                  "arm=": ["none"] + list(matrix.arm_targets())}[name]
        other = next(value for value in values if value != facts[name])
        kept = [c for c in claims if not c.startswith(name)]
        yield f"{name}{other}", kept + ([] if other == "none" else [f"{name}{other}"])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    for option in ("claims", "commands", "files", "program", "ctest",
                   "source-dir", "build-dir", "link-command-file", "work-dir"):
        parser.add_argument(f"--{option}", required=True)
    parser.add_argument("--config", default="")
    parser.add_argument("--dpkg-buildflags", default="")
    arguments = parser.parse_args()
    if not arguments.claims:
        print("the row claims nothing", file=sys.stderr)
        return 1
    unknown = matrix.unknown_claims(arguments.claims.split(";"))
    if unknown:
        print(f"unknown claims {unknown} (tests/rows/matrix.py CLAIMS)", file=sys.stderr)
        return 1
    claims = claims_here(arguments.claims.split(";"), arguments.config)
    files = [path for path in arguments.files.split(";") if path]
    facts, faults = read_facts(arguments, files)
    for name in matrix.CLAIMS:
        print(f"{name}: built {facts[name]}")
    failures = faults + verdict(claims, facts, arguments.source_dir)
    # The verdict, shown to fail on this build for every claim misstated.
    for change, changed in toggled(claims, facts):
        if sorted(changed) == sorted(claims):
            continue  # the row already claims what the toggle would
        if not [failure for failure in verdict(changed, facts, arguments.source_dir)
                if failure not in failures]:
            failures.append(f"the check does not fail this build claimed with {change} "
                            f"instead: {';'.join(changed)}")
    if failures:
        print(f"the row is not what it claims ({';'.join(claims)}):\n  " + "\n  ".join(failures),
              file=sys.stderr)
        return 1
    print(f"the row is what it claims: {';'.join(claims)}; each claim misstated fails it")
    return 0


def identify_arm_target(expected, files):
    """arm-target EXPECTED FILE...: the objects are read as that ARM target
    (or none), as the claim reads the module's."""
    found = arm_target_built(files)
    if found != expected:
        print(f"the objects read as ARM target {found}, not {expected}: {files}", file=sys.stderr)
        return 1
    print(f"the objects read as ARM target {found}")
    return 0


if __name__ == "__main__":
    try:
        if sys.argv[1:2] == ["arm-target"]:
            sys.exit(identify_arm_target(sys.argv[2], sys.argv[3:]))
        if sys.argv[1:2] == ["lint-directories"]:
            print("\n".join(lint_directories(sys.argv[2])))
            sys.exit(0)
        sys.exit(main())
    except (built.Unreadable, OSError, subprocess.CalledProcessError) as error:
        print(error, file=sys.stderr)
        sys.exit(1)
