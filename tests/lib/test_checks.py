"""Each check of checks.py given the record it must pass, the records it
exists to reject, and those the shared perturbations (perturb.py) make of
the passing one, with what it must say of each: run by pytest, each case
named by its id.

  python3 -m pytest tests/lib/test_checks.py
"""
import os
import re
import sys

import atexit
import shutil
import tempfile

import pytest

# Hypothesis keeps its files outside the checkout: where the build says, or
# in a directory of this run's own.
if "HYPOTHESIS_STORAGE_DIRECTORY" not in os.environ:
    os.environ["HYPOTHESIS_STORAGE_DIRECTORY"] = tempfile.mkdtemp(prefix="zorv-hypothesis-")
    atexit.register(shutil.rmtree, os.environ["HYPOTHESIS_STORAGE_DIRECTORY"], True)
from hypothesis import HealthCheck, given, settings  # noqa: E402
from hypothesis import strategies as st  # noqa: E402

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import built  # noqa: E402
import checks  # noqa: E402
import judge  # noqa: E402
import perturb  # noqa: E402

FEATURES, STRING = checks.OPERATIONS


def symbol(name, visibility="HIDDEN", section="1"):
    return {"name": name, "visibility": visibility, "section": section}


def each_rejected(says):
    """What a check must say of every perturbation that drops or changes the
    item: the same failure; a second one of it still passes (and one only
    beginning like it, unless given, is taken as one only inside another)."""
    return {name: None if name == "a second one" else says for name in perturb.NAMES
            if name != "one only beginning like it"}


COMPILED = {"command": ["cc"], "status": 0, "errors": ""}

# check, the record it passes, and where its perturbations change that
# record: the list (path), the item, a wrong item, and for each
# perturbation what a failure must say (None: it still passes).
SITES = [
    (checks.hidden_definitions,
     {"symbols": [symbol(FEATURES), symbol(STRING), symbol("malloc", "DEFAULT", "UND"),
                  symbol("__assert13", section="2")],
      "stand_in": True, "sanitized": False, "basis": "as the tests' own check finds"},
     [(("symbols",), 3, symbol("__assert13", "DEFAULT", "2"),
       {"one fewer": "__assert13 0 times", "a wrong one": "__assert13 with DEFAULT visibility",
        "one only inside another": "__assert13 0 times",
        "empty": f"does not define {FEATURES}", "a second one": "__assert13 2 times"}),
      (("symbols",), 0, symbol(FEATURES, "DEFAULT"),
       {"one fewer": f"does not define {FEATURES}",
        "a wrong one": f"{FEATURES} with DEFAULT visibility",
        "one only inside another": f"does not define {FEATURES}",
        "empty": f"does not define {STRING}", "a second one": None})]),
    (checks.exports_none_of_the_module,
     {"module": [FEATURES, STRING, "__assert13"], "exported": ["zorv_boundary_entry", "_init"],
      "entry": "zorv_boundary_entry", "sanitized": False},
     [(("exported",), 0, STRING,
       {"one fewer": "does not export its entry", "a wrong one": f"exports {STRING}, which",
        "one only inside another": "does not export its entry",
        "empty": "does not export its entry", "a second one": None}),
      (("module",), 0, "other",
       {"one fewer": None, "a wrong one": None, "one only inside another": None,
        "empty": "defining nothing", "a second one": None})]),
    (checks.needs_only_what_it_may,
     {"needed": {"cpuinfo.o": ["malloc", "strlen", "__assert13"]},
      "allowed": ["malloc", "strlen", "__assert13", "__aeabi_unwind_cpp_pr[0-9]"]},
     [(("needed", "cpuinfo.o"), 0, "_Znwm",
       {"one fewer": "needs malloc, so", "a wrong one": "needs _Znwm, which",
        "one only inside another": "needs xmalloc_y, which",
        "one only beginning like it": "needs mallocx, which", "empty": "needs malloc, so",
        "a second one": None}),
      (("allowed",), 0, "calloc",
       each_rejected("needs malloc, which"))]),
    (checks.no_writable_data,
     {"sections": {"cpuinfo.o": [{"name": ".text", "size": 48, "flags": "AX"},
                                 {"name": ".data", "size": 0, "flags": "WA"},
                                 {"name": ".rodata", "size": 5, "flags": "A"}]}},
     [(("sections", "cpuinfo.o"), 0, {"name": ".data", "size": 4, "flags": "WA"},
       {"one fewer": "has no code", "a wrong one": "writable data in .data (4 bytes)",
        "one only inside another": None, "empty": "has no code", "a second one": None}),
      (("sections", "cpuinfo.o"), 1, {"name": ".data", "size": 8, "flags": "WA"},
       {"one fewer": None, "a wrong one": "writable data in .data (8 bytes)",
        "one only inside another": None, "empty": "has no code", "a second one": None})]),
    (checks.refers_to_the_operations_as,
     {"compiled": COMPILED, "visibility": "HIDDEN",
      "references": [symbol(FEATURES, "HIDDEN", "UND"), symbol(STRING, "HIDDEN", "UND"),
                     symbol("free", "DEFAULT", "UND")]},
     [(("references",), index, symbol(operation, "DEFAULT", "UND"),
       each_rejected(f"refer to {operation} as HIDDEN"))
      for index, operation in enumerate(checks.OPERATIONS)]),
    (checks.attributes_let_calls_go,
     {"compiled": COMPILED, "cases": judge.RELIED_ON,
      "declared": ["after_fresh_store", "after_failed_check"],
      "undefined": ["zorv_control_kept_after_fresh_store",
                    "_Z36zorv_control_kept_after_failed_checkv", "malloc"]},
     [(("undefined",), 0, "zorv_kept_after_fresh_store",
       {"one fewer": "control kept no call after_fresh_store",
        "a wrong one": "did not let the optimiser drop the call after_fresh_store",
        "one only inside another": None,
        "empty": "control kept no call after_failed_check", "a second one": None}),
      (("cases",), 0, ["__malloc__", "after_nothing"],
       each_rejected("the caller declares")),
      (("declared",), 1, "after_another",
       each_rejected("the caller declares"))]),
]

CONTROL_TAG = "copyright-without-copyright-notice"
LIBDIR = "/usr/lib/x86_64-linux-gnu"
LAYOUT = ["/usr/include/zorv_cpuinfo/main/cpuinfo.h",
          f"{LIBDIR}/libzorv_cpuinfo.a", f"{LIBDIR}/cmake/zorv_cpuinfo/zorv_cpuinfoConfig.cmake",
          "/usr/share/doc/libzorv-cpuinfo-dev/copyright"]
PLACES = ["/w/one/zorv-cpuinfo", "/w/another/place/zorv-cpuinfo"]
REPRODUCED = {"places": PLACES,
              "built": {PLACES[0]: {"cpuinfo.cpp.o": "a1", "assert13.cpp.o": "b1"},
                        PLACES[1]: {"cpuinfo.cpp.o": "a2", "assert13.cpp.o": "b2"}},
              "stripped": {PLACES[0]: {"cpuinfo.cpp.o": "c", "assert13.cpp.o": "d"},
                           PLACES[1]: {"cpuinfo.cpp.o": "c", "assert13.cpp.o": "d"}}}
SITES += [
    (checks.lintian_names_nothing,
     {"status": 0, "tags": [],
      "control": {"status": 1, "expected": CONTROL_TAG,
                  "tags": [{"tag": CONTROL_TAG, "detail": ""}]}},
     [(("control", "tags"), 0, {"tag": "no-manual-page", "detail": "usr/bin/x"},
       each_rejected(f"did not name {CONTROL_TAG}"))]),
    (checks.holds_the_readme_layout, {"files": LAYOUT, "libdir": LIBDIR},
     [(("files",), 1, "/usr/include/other.h",
       {"one fewer": None, "a wrong one": "holds /usr/include/other.h, outside",
        "one only inside another": "outside the README's layout", "empty": "holds no header",
        # The layout is of directories: any name in the library's is in it.
        "one only beginning like it": None,
        "a second one": None}),
      (("files",), 0, "/usr/include/zorv_cpuinfo_extra/cpuinfo.h",
       {"one fewer": "holds no header", "a wrong one": "zorv_cpuinfo_extra/cpuinfo.h, outside",
        "one only inside another": "outside the README's layout", "empty": "holds no header",
        "one only beginning like it": "holds no header",
        "a second one": None})]),
    (checks.same_once_stripped, REPRODUCED,
     [(("places",), 1, PLACES[0],
       {"one fewer": "not from two checkouts", "a wrong one": "not from two checkouts",
        "one only inside another": "the two builds made other objects", "empty": "not from two",
        "a second one": "not from two checkouts"})]),
]

TRAP = "emulator_traps_an_instruction_beyond_the_baseline"
INNER = {"dh_auto_test": True, "summaries": [[100, 0, 3]], "due_skips": [TRAP], "wanted": ["armv8hf-neon", "max"],
         "chosen": [["armv8hf-neon", "max"]],
         "results": [{"test": "cpuinfo_test", "total": 3, "result": "Passed"},
                     {"test": TRAP, "total": 3, "result": "Skipped"},
                     {"test": "row_is_what_it_claims", "total": 3, "result": "Passed"}]}
SITES += [
    (checks.inner_suite_ran_whole, INNER,
     [(("results",), 0, {"test": "cpuinfo_test", "total": 3, "result": "Failed"},
       {"one fewer": "its lines show 2", "a wrong one": "reported ['cpuinfo_test (Failed)']",
        "one only inside another": None, "empty": "its lines show 0",
        "a second one": "its lines show 4"}),
      (("results",), 1, {"test": TRAP, "total": 3, "result": "Passed"},
       {"one fewer": "its lines show 2", "a wrong one": f"skipped [], not ['{TRAP}']",
        "one only inside another": f"skipped ['x{TRAP}_y'], not",
        "one only beginning like it": f"skipped ['{TRAP}x'], not",
        "empty": "its lines show 0", "a second one": "its lines show 4"}),
      (("chosen",), 0, ["armv8hf-neon", "cortex-a8"],
       {"one fewer": "chose (target, core) []", "a wrong one": "cortex-a8",
        "one only inside another": "chose (target, core) [['xarmv8hf-neon_y'",
        "one only beginning like it": "chose (target, core) [['armv8hf-neonx'",
        "empty": "chose (target, core) []", "a second one": "not once"})]),
]

# The install flows'.
FOUND = {"packages": ["zorv_cpuinfo", "zorv"], "prefixes": ["/w/prefix", "/w/parent"],
         "found": [{"package": "zorv_cpuinfo", "directory": "/w/prefix/lib/cmake/zorv_cpuinfo"},
                   {"package": "zorv", "directory": "/w/parent/lib/cmake/zorv"}]}
SWITCHED = {"cases": [{"name": "default", "given": "nothing", "built_tests": True},
                      {"name": "ctest-off", "given": "-DBUILD_TESTING=OFF",
                       "built_tests": False}],
            "seen": [{"name": "default", "listed": 75,
                      "errors": ["CMake Deprecation Warning at CMakeLists.txt:1 (message):"]},
                     {"name": "ctest-off", "listed": 0, "errors": []}]}
TOLD = "target_link_libraries(zorv PRIVATE $<BUILD_INTERFACE:zorv::cpuinfo>)"
EXPORT_WARNING = ["CMake Warning at /p/zorv_cpuinfoExportCheck.cmake:40 (message):",
                  "  zorv, in /p, links zorv::cpuinfo so that an export of it names",
                  "  zorv::cpuinfo, which its package's users do not find.", "", f"    {TOLD}",
                  ""]
TOLD_RECORD = {"line": TOLD, "plain": EXPORT_WARNING, "told": ["CMake Warning: another"],
               "plain_users": {"status": 1, "errors": [
                   "CMake Error at /w/zorvTargets.cmake:61 (set_target_properties):",
                   "  The link interface of target \"zorv\" contains:", "", "    zorv::cpuinfo",
                   "", "  but the target was not found."]},
               "told_users": {"status": 0, "printed": "description of 0 bytes\n",
                              "expected": "description of 0 bytes\n"}}
REFUSED = ("  considered but not accepted: /w/{name}/prefix/lib/cmake/zorv_cpuinfo/"
           "zorv_cpuinfoConfig.cmake, version: 1.0.0 (built for {processor}, float ABI "
           "{float_abi}, where this build is for x86_64, float ABI -)")


def target_case(name, change, status, said, prefix=""):
    return {"name": name, "change": change, "status": status, "said": said, "prefix": prefix,
            "found": [{"package": "zorv_cpuinfo", "directory": f"{prefix}/lib/cmake/zorv_cpuinfo"}]
            if prefix else []}


TARGETS = {"expected": ["as-installed", "another-processor", "another-float-abi"],
           "other": {"processor": "aarch64", "float_abi": "hard"},
           "cases": [target_case("as-installed", None, 0, ["-- found package zorv_cpuinfo"],
                                 "/w/as-installed/prefix"),
                     target_case("another-processor", "processor", 1, [
                         "CMake Error at CMakeLists.txt:5 (find_package):",
                         REFUSED.format(name="p", processor="aarch64", float_abi="-")]),
                     target_case("another-float-abi", "float_abi", 1, [
                         "CMake Error at CMakeLists.txt:5 (find_package):",
                         REFUSED.format(name="f", processor="x86_64", float_abi="hard")])]}
THROUGH = {"line": TOLD,
           "through": {"status": 1, "errors": [
               "CMake Error at /p/ZorvParentCheck.cmake:120 (message):",
               "  zorv, in /p, links zorv::cpuinfo only through the INTERFACE library",
               "  deps, which passes on its include directory but not its objects.  Add to",
               "  /p/CMakeLists.txt:", "", f"    {TOLD}", ""]},
           "told": {"status": 0, "errors": ["CMake Warning: another"]}}
EMULATOR = ["/usr/bin/qemu-arm", "-cpu", "cortex-a8"]
SITES += [
    (checks.found_under, FOUND,
     [(("found",), 0, {"package": "zorv_cpuinfo",
                       "directory": "/sysroot/usr/lib/cmake/zorv_cpuinfo"},
       dict(each_rejected("zorv_cpuinfo was not found"),
            **{"a wrong one": "found in /sysroot/usr/lib/cmake/zorv_cpuinfo, not under"})),
      (("prefixes",), 1, "/w/parent-old",
       dict(each_rejected("zorv found in /w/parent/lib/cmake/zorv, not under"))),
      (("packages",), 1, "zorv_c", each_rejected(None) | {
          "a wrong one": "zorv_c was not found", "one only inside another": "xzorv_y was not",
          "one only beginning like it": "zorvx was not"})]),
    (checks.test_switches_followed, SWITCHED,
     [(("seen",), 1, {"name": "ctest-off", "listed": 75, "errors": []},
       dict(each_rejected("switches read"), **{
           "a wrong one": "-DBUILD_TESTING=OFF: ctest lists 75 tests, where the tests should be "
                          "built: False", "a second one": "switches read"})),
      (("seen", 0, "errors"), 0, "CMake Warning: Manually-specified variables were not used by "
                                 "the project:",
       each_rejected(None) | {"a wrong one": "nothing: configure says a switch went unused"}),
      (("cases",), 0, {"name": "default", "given": "nothing", "built_tests": False},
       dict(each_rejected("switches read"), **{
           "a wrong one": "nothing: ctest lists 75 tests, where the tests should be built: "
                          "False"}))]),
    (checks.told_how_to_export, TOLD_RECORD,
     [(("plain",), 4, "    target_link_libraries(zorv PRIVATE zorv::cpuinfo)",
       {"one fewer": "is not told", "a wrong one": "is not told",
        "one only inside another": "is not told", "empty": "does not start on its first line",
        "a second one": None}),
      (("plain",), 1, "",
       {"one fewer": "does not start on its first line", "a wrong one": "does not start on its first line",
        "one only inside another": None, "empty": "does not start on its first line",
        "a second one": None}),
      (("told",), 0, "CMake Warning: zorv links zorv::cpuinfo",
       each_rejected(None) | {"a wrong one": "is still told"}),
      (("plain_users", "errors"), 3, "  no compiler",
       dict(each_rejected("fail for another reason"), **{"one only inside another": None}))]),
    (checks.refuses_another_target, TARGETS,
     [(("cases",), 0, target_case("as-installed", None, 1, ["CMake Error"], "/w/p"),
       dict(each_rejected("cases run"), **{"a wrong one": "as it stands is not found",
                                           "a second one": "cases run"})),
      (("cases", 1, "said"), 1, "  considered but not accepted: /w/x, version: 1.0.0",
       dict(each_rejected("another-processor: a package recording processor aarch64 is not "
                          "refused with its reason"), **{"one only inside another": None})),
      (("cases", 2, "said"), 1, REFUSED.format(name="f", processor="aarch64", float_abi="-"),
       dict(each_rejected("recording float_abi hard is not refused"),
            **{"one only inside another": None})),
      (("cases", 0, "found"), 0, {"package": "zorv_cpuinfo",
                                  "directory": "/w/another-processor/prefix/lib/cmake/x"},
       dict(each_rejected("zorv_cpuinfo was not found"),
            **{"a wrong one": "found in /w/another-processor/prefix/lib/cmake/x, not under"}))]),
    (checks.through_interface_told, THROUGH,
     [(("through", "errors"), 5, "    target_link_libraries(zorv PRIVATE zorv::cpuinfo)",
       {"one fewer": "is not told", "a wrong one": "is not told",
        "one only inside another": "is not told", "empty": "is not told",
        "a second one": None}),
      (("through", "errors"), 2, "  other, which passes on its include directory.",
       # Its words are found in the message, which may go on past them.
       dict(each_rejected("is not told"), **{"one only beginning like it": None})),
      (("told", "errors"), 0, "CMake Error: zorv only through the INTERFACE library deps",
       each_rejected(None) | {"a wrong one": "still stopped"})]),
    (checks.sub_build_keeps_the_emulator, {"emulator": EMULATOR, "recorded": EMULATOR.copy()},
     [(("recorded",), 2, "max", dict(each_rejected("given the emulator"), **{
         "a second one": "given the emulator"})),
      (("emulator",), 0, "/usr/bin/qemu-aarch64", dict(each_rejected("given the emulator"), **{
          "a second one": "given the emulator", "empty": "runs under none"}))]),
]

# The verdicts every kind of flow shares.
PARTS = ["include/zorv_cpuinfo/main/cpuinfo.h",
         "lib/objects-Release/zorv_cpuinfo/main/cpuinfo.cpp.o",
         "lib/cmake/zorv_cpuinfo/zorv_cpuinfoConfig.cmake",
         "lib/cmake/zorv_cpuinfo/zorv_cpuinfoConfigVersion.cmake",
         "lib/cmake/zorv_cpuinfo/zorv_cpuinfoExportCheck.cmake",
         "lib/libzorv_cpuinfo.a", "lib/pkgconfig/zorv_cpuinfo.pc"]
NEEDS = {"file": "/b/libzorv_c.so", "needed": ["libzorv_fixture_libc.so", "libc.so.6"],
         "only": ["libzorv_fixture_libc.so"], "names": []}
STATIC = {"file": "/b/program", "needed": [], "only": None,
          "names": ["_zorv_get_cpu_string", "main", "memcpy"]}
BLHC = {"build": {"status": 0, "said": []}, "program": "/b/p",
        "unfortified": {"status": 1, "said": ["CPPFLAGS missing (-D_FORTIFY_SOURCE=2): g++ -c x"]},
        "hardening": ["pie", "bind-now", "relro"]}
ENTRY = "zorv_boundary_entry"
EXPORTS = {"entry": ENTRY, "exported": [{"build": "default", "names": [ENTRY, "_init"]}] + [
    {"build": build, "names": [ENTRY, FEATURES, STRING]}
    for build in ("option", "option-under-forced-flags", "definition")] + [
    {"build": "definition-under-forced-flags", "names": [ENTRY]}]}
NEEDED = ["debhelper-compat (= 13)", "bash <!nocheck>", "python3:any <!nocheck>"]
ARCHIVED = {"loose": [{"name": "cpuinfo.cpp.o", "digest": "a", "sections": [".text", ".rodata"]},
                      {"name": "assert13.cpp.o", "digest": "b", "sections": [".text"]}],
            "members": [{"name": "assert13.cpp.o", "digest": "b"},
                        {"name": "cpuinfo.cpp.o", "digest": "a"}],
            "defined": [FEATURES, STRING, "malloc"]}
SITES += [
    (checks.installed_where_the_readme_says,
     {"installed": PARTS, "libdir": "lib", "archive": "zorv_cpuinfo"},
     [(("installed",), index, wrong, dict(each_rejected(f"the module's {part} is not at"), **{
         "a wrong one": says}))
      for index, (part, wrong, says) in enumerate([
          ("header", "include/zorv_cpuinfo/cpuinfo.h", "the module's header is not at"),
          ("object", "lib/objects-Release/zorv_cpuinfo/__/main/cpuinfo.cpp.o", "a __ directory"),
          ("package", "lib/cmake/zorv/zorv_cpuinfoConfig.cmake", "package is not at"),
          ("version file", "lib/cmake/zorv_cpuinfo/zorv_cpuinfoVersion.cmake",
           "version file is not at"),
          ("export check", "lib/cmake/zorv_cpuinfo/ExportCheck.cmake", "export check is not at"),
          ("archive", "lib/libzorv_cpuinfo_debug.a", "archive is not at"),
          ("pkg-config file", "share/pkgconfig/zorv_cpuinfo.pc", "pkg-config file is not at")])]),
    (checks.needs_no_cxx_runtime, NEEDS,
     [(("needed",), 1, "libstdc++.so.6",
       {"one fewer": "does not even need the C library",
        "a wrong one": "needs a C++ runtime, libstdc++.so.6",
        "one only inside another": "needs xlibc.so.6_y, not only the C library",
        "one only beginning like it": "does not even need the C library",
        "empty": "is static and its symbols do not show the module", "a second one": None}),
      (("needed",), 0, "libm.so.6", dict(each_rejected(None), **{
          "a wrong one": "needs a C++ runtime, libm.so.6",
          "one only inside another": "needs xlibzorv_fixture_libc.so_y, not only",
          "one only beginning like it": "needs libzorv_fixture_libc.sox, not only",
          "empty": "is static"})),
      (("only",), 0, "libzorv_c.so",
       each_rejected("needs libzorv_fixture_libc.so, not only the C library"))]),
    (checks.needs_no_cxx_runtime, STATIC,
     [(("names",), 0, "__gxx_personality_v0",
       dict(each_rejected("is static and its symbols do not show the module"), **{
           "a wrong one": "carries C++ runtime code: __gxx_personality_v0"})),
      (("names",), 1, "_ZNSt9exceptionD2Ev", dict(each_rejected(None), **{
          "a wrong one": "carries C++ runtime code: _ZNSt9exceptionD2Ev",
          "empty": "do not show the module"}))]),
    (checks.stand_in_where_supplied,
     {"what": "the archive", "names": [STRING, "__assert13"], "stand_in": True},
     [(("names",), 1, "abort", dict(each_rejected("__assert13 0 times, where the tests expect "
                                                 "the stand-in: True"),
                                    **{"a second one": "__assert13 2 times"}))]),
    (checks.blhc_passes_a_hardened_build, BLHC,
     [(("hardening",), index, "canary", each_rejected("is not position-independent, bound now "
                                                      "and relro"))
      for index in range(3)] +
     [(("unfortified", "said"), 0, "CFLAGS missing (-O2): gcc -c x",
       dict(each_rejected("does not miss the fortify flag"),
            **{"one only inside another": None}))]),
    (checks.exports_as_built, EXPORTS,
     [(("exported", 1, "names"), 1, "other",
       dict(each_rejected(f"option: the module built to export, the library exports only "
                          f"['{STRING}']"), **{
           "one fewer": "option: the module built to export, the library exports only "
                        "['_zorv_get_cpu_string']",
           "empty": "option: the library exports not even its entry"})),
      (("exported", 2, "names"), 2, "other",
       dict(each_rejected(f"option-under-forced-flags: the module built to export, the library "
                          f"exports only ['{FEATURES}']"), **{
           "one fewer": f"option-under-forced-flags: the module built to export, the library "
                        f"exports only ['{FEATURES}']",
           "empty": "option-under-forced-flags: the library exports not even its entry"})),
      (("exported", 0, "names"), 0, FEATURES,
       dict(each_rejected("default: the library exports not even its entry"), **{
           "a wrong one": f"default: the module built not to export, the library exports "
                          f"['{FEATURES}']",
           "a second one": None})),
      (("exported",), 0, {"build": "default", "names": [ENTRY, FEATURES]},
       dict(each_rejected("the builds read"), **{
           "a wrong one": "default: the module built not to export, the library exports",
           "a second one": "not once each"}))]),
    (checks.build_depends_as_needed, {"given": NEEDED, "needed": list(NEEDED)},
     [(("given",), 2, "python3 <!nocheck>", dict(each_rejected("the README's Build-Depends"), **{
         "a second one": "the README's Build-Depends"})),
      (("needed",), 1, "bash", dict(each_rejected("the README's Build-Depends"), **{
          "a second one": "the README's Build-Depends"}))]),
    (checks.objects_as_the_archive, ARCHIVED,
     [(("loose",), 1, {"name": "assert13.cpp.o", "digest": "other", "sections": [".text"]},
       {"one fewer": "are not the archive's members", "a wrong one": "assert13.cpp.o is not the",
        "one only inside another": "are not the archive's members",
        "empty": "no loose objects", "a second one": "are not the archive's members"}),
      (("members",), 0, {"name": "assert13.cpp.o", "digest": "c"},
       {"one fewer": "are not the archive's members", "a wrong one": "assert13.cpp.o is not the",
        "one only inside another": "are not the archive's members",
        "empty": "are not the archive's members", "a second one": "are not the archive's"}),
      (("loose", 0, "sections"), 0, ".debug_info",
       dict(each_rejected("cpuinfo.cpp.o keeps"), **{
           "a wrong one": "cpuinfo.cpp.o keeps ['.debug_info']"})),
      (("defined",), 1, "_zorv_get_cpu_string_v2",
       dict(each_rejected(f"no longer defines ['{STRING}']"), **{
           "empty": f"no longer defines ['{FEATURES}', '{STRING}']"}))]),
]

# The other build systems'.
LINKED = {"file": "/b/libzorv_c.so", "is_library": True, "holds_the_module": True,
          "entry": "zorv_c_description_length", "stand_in": False,
          "defined": [FEATURES, STRING], "needed": ["malloc", "__assert13"],
          "exported": ["zorv_c_description_length", "_init"],
          "imported": ["malloc", "__assert13"], "assert13_sections": ["UND"]}
FLAG = "-DZORV_GIVEN_ON_MAKES_COMMAND_LINE"
MADE = {"flag": FLAG, "printed": "description of 0 bytes\n",
        "expected": "description of 0 bytes\n",
        "runs": [{"name": "first", "ran": ["-c has_assert13.cpp -o has", f"{FLAG} -c x.cpp"],
                  "compiles": [f"cc {FLAG} -Icpuinfo -c projects/c_parent/library.c",
                               f"c++ {FLAG} -Icpuinfo -c cpuinfo/main/cpuinfo.cpp"]},
                 {"name": "unchanged", "ran": [], "compiles": []},
                 {"name": "header changed", "ran": ["-c cpuinfo/main/cpuinfo.cpp"],
                  "compiles": [f"c++ {FLAG} -Icpuinfo -c cpuinfo/main/cpuinfo.cpp"]},
                 {"name": "dry run", "ran": [], "compiles": []}]}
SITES += [
    (checks.linked_file_keeps_the_module_inside, LINKED,
     [(("exported",), 0, STRING, dict(each_rejected("does not export its entry"), **{
         "a wrong one": f"exports {STRING}, which the module defines"})),
      (("imported",), 1, "abort", dict(each_rejected("does not import the C library's"),
                                       **{"one only inside another": "does not import"})),
      (("assert13_sections",), 0, "12", dict(each_rejected(None), **{
          "a wrong one": "defines an __assert13 where the C library has its own",
          "one only inside another": "defines an __assert13"})),
      (("defined",), 1, "zorv_c_description_length", dict(each_rejected(None), **{
          "a wrong one": "exports zorv_c_description_length, which the module defines"}))]),
    (checks.make_rebuilds_as_it_should, MADE,
     [(("runs",), 1, {"name": "unchanged", "ran": [], "compiles": ["c++ -c main/cpuinfo.cpp"]},
       dict(each_rejected("make ran"), **{"a wrong one": "make compiled with nothing changed",
                                          "a second one": "make ran"})),
      (("runs", 0, "ran"), 0, "-c other.cpp", dict(each_rejected("the __assert13 check ran"), **{
          "one only inside another": None, "a second one": "the __assert13 check ran"})),
      (("runs", 0, "compiles"), 1, "c++ -Icpuinfo -c cpuinfo/main/cpuinfo.cpp",
       dict(each_rejected("main/cpuinfo.cpp was compiled without"), **{
           "one only inside another": None,
           "empty": "c_parent/library.c was compiled without"})),
      (("runs", 2, "compiles"), 0, "c++ -c cpuinfo/main/other.cpp",
       dict(each_rejected("did not rebuild the module"), **{"one only inside another": None})),
      (("runs", 0, "compiles"), 0, f"cc {FLAG} -c projects/c_parent/library.c",
       dict(each_rejected("c_parent/library.c was compiled without"), **{
           "one only inside another": None, "empty": "c_parent/library.c was compiled",
           "a wrong one": "c_parent/library.c was compiled without"}))]),
]

# What an install holds.
PRINTED = {"what": "the downstream", "printed": 'description: ""\n',
           "expected": 'description: ""\n'}
DOWNSTREAM = {"kind": "c-static-parent", "languages": None,
              "printed": [dict(PRINTED, what="static"), dict(PRINTED, what="shared")],
              "archives_built": [],
              "package_files": [{"path": "/p/lib/cmake/zorv_c/zorv_cConfig.cmake",
                                 "text": "include(zorv_cTargets.cmake)\n"},
                                {"path": "/p/lib/cmake/zorv_c/zorv_cTargets.cmake",
                                 "text": "add_library(zorv::c STATIC IMPORTED)\n"}]}
PARENT = {"kind": "static-parent", "library": "zorv", "static": True, "stand_in": True,
          "sanitized": False, "archives": ["/p/lib/libzorv.a"], "shared": [],
          "installed": ["lib/libzorv.a", "include/zorv/parent.h",
                        "lib/cmake/zorv/zorvConfig.cmake"],
          "code": [FEATURES, STRING, "zorv_description_length", "__assert13"],
          "module_defines": [], "exported": [],
          "cache": ["CMAKE_BUILD_TYPE", "ZORV_CPUINFO_BUILD_TESTS", "ZORV_HAVE_ASSERT13",
                    "BUILD_SHARED_LIBS"],
          "suite": ["GTest_DIR", "ZORV_TEST_WRAPPER", "BUILD_SHARED_LIBS"],
          "given": ["ZORV_CPUINFO_SOURCE_DIR", "BUILD_SHARED_LIBS"]}
SHARED_PARENT = dict(PARENT, kind="shared-parent", static=False, archives=[], code=[],
                     shared=["/p/lib/libzorv.so"], module_defines=[FEATURES, STRING],
                     exported=["zorv_description_length", "_init"])
HEADER = "#ifndef ZORV_CPUINFO_H\n"
MODULE_INSTALL = {"installed": PARTS, "archive": "zorv_cpuinfo", "header": [HEADER, HEADER],
                  "exported_files": ["/p/lib/cmake/zorv_cpuinfo/zorv_cpuinfoTargets.cmake"],
                  "passed_on": ["INTERFACE_INCLUDE_DIRECTORIES", "INTERFACE_SOURCES"]}
SITES += [
    (checks.downstream_of_an_install, DOWNSTREAM,
     [(("printed",), 1, dict(PRINTED, what="shared", printed="description: \"x\"\n"),
       dict(each_rejected(None), **{"a wrong one": "shared printed 'description: \"x\"\\n'"})),
      (("package_files",), 1, {"path": "/p/zorv_cTargets.cmake",
                               "text": "INTERFACE_LINK_LIBRARIES \"zorv::cpuinfo\""},
       dict(each_rejected(None), **{"a wrong one": "zorv_cTargets.cmake names the module",
                                    "empty": "no package installed"})),
      (("printed",), 0, dict(PRINTED, what="static", printed=""),
       dict(each_rejected(None), **{"a wrong one": "static printed ''"}))]),
    (checks.parent_install_holds_the_module, PARENT,
     [(("code",), index, "other", dict(each_rejected(f"libzorv.a does not define {name}"),
                                      **{"a second one": None}))
      for index, name in enumerate([FEATURES, STRING, "zorv_description_length"])] +
     [(("code",), 3, "abort", dict(each_rejected("__assert13 0 times"),
                                   **{"a second one": "__assert13 2 times",
                                      "empty": f"does not define {FEATURES}"})),
      (("archives",), 0, "/p/lib/libzorv_c.a", dict(each_rejected("not one libzorv.a"), **{
          "a wrong one": None, "one only inside another": None, "a second one": "not one"})),
      (("installed",), 1, "include/zorv_cpuinfo/main/cpuinfo.h",
       dict(each_rejected(None), **{"a wrong one": "holds the module's ['include/zorv_cpuinfo"})),
      (("cache",), 1, "ZORV_TEST_C_LIBRARY_HAS_ASSERT13",
       dict(each_rejected("does not hold the module's settings"), **{
           "a wrong one": "holds the suite's settings ['ZORV_TEST_C_LIBRARY_HAS_ASSERT13']",
           "a second one": None})),
      (("cache",), 0, "GTest_DIR",
       dict(each_rejected(None), **{"a wrong one": "holds the suite's settings ['GTest_DIR']",
                                    "empty": "does not hold the module's settings"})),
      (("suite",), 0, "ZORV_ROW",
       dict(each_rejected(None), **{"empty": "the suite's settings were read as none"})),
      (("given",), 1, "ZORV_C_LINK",
       dict(each_rejected("holds the suite's settings ['BUILD_SHARED_LIBS']"), **{
           "a second one": None}))]),
    (checks.parent_install_holds_the_module, SHARED_PARENT,
     [(("exported",), 0, STRING, dict(each_rejected("does not export its entry"), **{
         "a wrong one": f"libzorv.so exports {STRING}, which the module defines",
         "a second one": None})),
      (("module_defines",), 0, "zorv_description_length", dict(each_rejected(None), **{
          "a wrong one": "libzorv.so exports zorv_description_length, which the module",
          "empty": "the module's objects were read as defining nothing"})),
      (("shared",), 0, "/p/lib/libzorv_c.so", dict(each_rejected("not one libzorv.so"), **{
          "a wrong one": None, "one only inside another": None, "a second one": "not one"}))]),
    (checks.module_install_as_the_readme, MODULE_INSTALL,
     [(("header",), 0, "#ifndef OTHER_H\n", dict(each_rejected("the installed header is not"), **{
         "a second one": "the installed header is not"})),
      (("passed_on",), 0, "INTERFACE_LINK_LIBRARIES", dict(each_rejected(
          "the package gives no include directory"), **{
          "a wrong one": "more than its include directory and objects: "
                         "['INTERFACE_LINK_LIBRARIES']",
          "one only inside another": "more than its include directory"})),
      (("exported_files",), 0, "/p/x.cmake", dict(each_rejected(None), **{
          "one fewer": "no zorv_cpuinfoTargets", "empty": "no zorv_cpuinfoTargets"})),
      (("installed",), 0, "include/cpuinfo.h", each_rejected("the module's header is not at")),
      (("installed",), 1, "lib/libgtest.a", dict(each_rejected("the module's object is not at"),
                                                 **{"a wrong one": "holds lib/libgtest.a, which",
                                                    "a second one": None}))]),
]

# Build types.
SHARED_PREFIXES = ["Debug-then-Release", "Release-then-Debug"]
SHARING = {
    "stale": [{"prefix": "Debug-again", "kept": False},
              {"prefix": "Debug-then-Release", "kept": True},
              {"prefix": "Release-then-Debug", "kept": True}],
    "archives": [{"prefix": prefix, "archive": archive, "installed": archive[-7:],
                  "made": archive[-7:]} for prefix in SHARED_PREFIXES
                 for archive in ("libzorv_cpuinfo.a", "libzorv_cpuinfo_debug.a")],
    "pkg_config": [{"prefix": prefix, "libs": "-lzorv_cpuinfo"} for prefix in SHARED_PREFIXES],
    "users": [{"prefix": prefix, "build_type": build_type, "mapping": mapping,
               "expected": expected, "taken": [expected]} for prefix in SHARED_PREFIXES
              for build_type, mapping, expected in (("MinSizeRel", "", "Release"),
                                                    ("Debug", "", "Debug"),
                                                    ("RelWithDebInfo", "Debug", "Debug"))]}
RELEASE = "c++ -O3 -DNDEBUG -c main/cpuinfo.cpp"
DEFAULTS = {"builds": [{"name": "unset", "build_type": "Release", "command": RELEASE},
                       {"name": "release", "build_type": "Release", "command": RELEASE},
                       {"name": "empty", "build_type": "", "command": "c++ -c main/cpuinfo.cpp"},
                       {"name": "debug-from-environment", "build_type": "Debug",
                        "command": "c++ -g -c main/cpuinfo.cpp"}],
            "multi_installed": [{"name": "cpuinfo.cpp.o", "digest": "r", "release": ["r"]}],
            "parent_type": "", "toolchain_type": "",
            "multi_parent": {"default": None, "debug": ["/b/Debug/cpuinfo.cpp.o"],
                             "release": []}}
ARMHF_READ = "arm|hard|7|thumb2,v6k,vfp|Thumb-2"
READS = {"reads": [{"compiler": "clang", "read": [ARMHF_READ]},
                   {"compiler": "gcc", "read": [ARMHF_READ]},
                   {"compiler": "gcc-with-neon",
                    "read": ["arm|hard|7|neon,thumb2,v6k,vfp,vfpv4|Thumb-2"]}]}
CAUGHT_TEXT = "x.cpp:1: Failure\nExpected: (first) != (second), actual: 0x1 vs 0x1\n"
FAULTY = {"command": ["p", "--every-case"], "status": 1, "stdout": "", "stderr": "",
          "sections": [{"test": "A.b", "text": CAUGHT_TEXT, "verdict": "FAILED"},
                       {"test": "A.c", "text": "", "verdict": "OK"}],
          "test": "A.b", "assertion": "(first) != (second)", "alone": False, "kept": "k"}
DIED = dict(FAULTY, alone=True, status=-6, assertion="Assertion `x < 49' failed",
            stderr="x.cpp:9: f: Assertion `x < 49' failed.\n",
            sections=[{"test": "A.b", "text": "", "verdict": None}])
MODULE_CASES = {"cases": {"cpuinfo_test": ["CpuString.Held", "CallSpy.Counts"],
                          "assertion_test": ["P/LengthCheck.Holds/0"]},
                "named": [{"module": "one-buffer", "program": "cpuinfo_test",
                           "test": "CpuString.Held"},
                          {"module": "check-tighter", "program": "assertion_test",
                           "test": "P/LengthCheck.Holds/0"}],
                "exempt": [{"test": "CallSpy.Counts", "why": "the spy itself"}]}
JUDGE = ["python3", "judge.py", "program"]
PARTIAL = [{"name": f"cpuinfo_test_fails_with_{index}", "properties": {},
            "command": JUDGE + ["--status=FAIL", *[f"--environment={v}" for v in run],
                                "--test=cpuinfo_test"]}
           for index, run in enumerate(checks.PARTIAL_RUNS)]
EXAMPLE_REGEX = '--output-regex=^processor description: "" \\(buffer of 50 bytes\\)\n$'
LTO_SHAPE = "linking_parent_is_told_at_configure_lto-without-cxx"
DECLARED = {"tests": [
    {"name": "cpuinfo_test", "command": ["/b/cpuinfo_test", "--every-case"],
     "properties": {"TIMEOUT": 60, "WILL_FAIL": False}}] + PARTIAL + [
    {"name": "example_prints_the_description", "command": JUDGE + ["--status=0", EXAMPLE_REGEX],
     "properties": {}},
    {"name": "emulator_traps_an_instruction_beyond_the_baseline",
     "command": JUDGE + ["--status=75"], "properties": {}},
    {"name": LTO_SHAPE, "command": ["python3", "flow.py"],
     "properties": {"SKIP_REGULAR_EXPRESSION": [": not built, as "]}}],
    "standards": {"promised": {"C": ["89", "17"], "CXX": ["98", "23"]},
                  "ranges": ["C89 to C17", "C++98 to C++23"],
                  "known": {"C": ["90", "99", "11", "17", "23"],
                            "CXX": ["98", "11", "14", "17", "20", "23"]},
                  "compiled": {"C": ["c90", "c99", "c11", "c17", "c2x"],
                               "CXX": ["c++98", "c++11", "c++14", "c++17", "c++20", "c++2b"]}},
    "links": {"fixture": "/b/platform-fixture/libzorv_fixture_libc.so",
              "kinds": ["CMAKE_EXE_LINKER_FLAGS", "CMAKE_MODULE_LINKER_FLAGS",
                        "CMAKE_SHARED_LINKER_FLAGS"],
              "flags": {name: "-g /b/platform-fixture/libzorv_fixture_libc.so -Wl,--pop-state"
                        for name in ("CMAKE_EXE_LINKER_FLAGS", "CMAKE_MODULE_LINKER_FLAGS",
                                     "CMAKE_SHARED_LINKER_FLAGS")}},
    "analysers": {"table": {"clang-tidy": ["--quiet"],
                            "cppcheck": ["--enable=all", "--error-exitcode=1"]},
                  "table_lines": 2,
                  "runs": [{"test": "clang_tidy:main/cpuinfo.cpp", "analyser": "clang-tidy",
                            "command": ["/usr/bin/clang-tidy", "-p", "/b", "--quiet",
                                        "/s/main/cpuinfo.cpp"]},
                           {"test": "cppcheck", "analyser": "cppcheck",
                            "command": ["/usr/bin/cppcheck", "--enable=all", "--error-exitcode=1",
                                        "--project=/b/compile_commands.json"]}],
                  "lint": True, "families": ["bugprone", "clang-analyzer"],
                  "listed": ["bugprone-argument-comment", "clang-analyzer-core.NullDereference"]}}


def declared_with(name, **properties):
    """DECLARED, the test of that name given those properties more."""
    return dict(DECLARED, tests=[dict(test, properties=dict(test["properties"], **properties))
                                 if test["name"] == name else test for test in DECLARED["tests"]])


def declared_command(name, command):
    return dict(DECLARED, tests=[dict(test, command=command) if test["name"] == name else test
                                 for test in DECLARED["tests"]])


def declared_standards(**changed):
    """DECLARED, its header's standards changed so."""
    return dict(DECLARED, standards=dict(DECLARED["standards"], **changed))


def declared_links(**changed):
    """DECLARED, its links changed so."""
    return dict(DECLARED, links=dict(DECLARED["links"], **changed))


def declared_analysers(**changed):
    """DECLARED, its analysers' runs changed so."""
    return dict(DECLARED, analysers=dict(DECLARED["analysers"], **changed))


def analyser_run(index, command):
    """DECLARED's analyser runs, the one at index given that command."""
    runs = [dict(run) for run in DECLARED["analysers"]["runs"]]
    runs[index]["command"] = command
    return declared_analysers(runs=runs)


STAND_IN_SAID = "-- cpuinfo: __assert13: the module's hidden stand-in, as the C library has none"
DECIDED = {"decision": "", "stand_in": True, "cmake_version": [3, 31],
           "said": ["-- The CXX compiler identification is GNU 12.2.0", STAND_IN_SAID],
           "decided": [{"variable": "ZORV_HAVE_ASSERT13", "exitCode": 1}],
           "output_log": False, "error_lines": []}
SITES += [
    (checks.debug_and_release_share, SHARING,
     [(("stale",), 0, {"prefix": "Debug-again", "kept": True},
       dict(each_rejected("a Debug install kept the .pc it found"), **{
           "a second one": "a Debug install kept the .pc it found"})),
      (("archives",), 1, {"prefix": SHARED_PREFIXES[0], "archive": "libzorv_cpuinfo_debug.a",
                          "installed": "other", "made": "debug.a"},
       dict(each_rejected("the archives compared are"), **{
           "a wrong one": "<libdir>/libzorv_cpuinfo_debug.a is not the archive its build made",
           "a second one": "the archives compared are"})),
      (("pkg_config",), 1, {"prefix": SHARED_PREFIXES[1], "libs": "-lzorv_cpuinfo_debug"},
       dict(each_rejected("pkg-config gives"), **{"a second one": None})),
      (("users",), 1, {"prefix": SHARED_PREFIXES[0], "build_type": "Debug", "mapping": "",
                       "expected": "Debug", "taken": ["Debug", "Release"]},
       dict(each_rejected(None), **{"a wrong one": "links the objects of ['Debug', 'Release']",
                                    "one only inside another": "no CMake users read",
                                    "empty": "no CMake users read"})),
      (("users", 2, "taken"), 0, "Release", dict(each_rejected(
          "a user built 'RelWithDebInfo' (mapped: 'Debug') links the objects of"), **{
          "a second one": "links the objects of ['Debug', 'Debug']"}))]),
    (checks.built_optimised_unless_told, DEFAULTS,
     [(("builds",), 0, {"name": "unset", "build_type": "", "command": "c++ -c main/cpuinfo.cpp"},
       dict(each_rejected("the builds read"), **{
           "a wrong one": "with no build type the module was built as ('', 'c++ -c",
           "a second one": "the builds read"})),
      (("builds",), 3, {"name": "debug-from-environment", "build_type": "Release",
                        "command": RELEASE},
       dict(each_rejected("the builds read"), **{
           "a wrong one": "debug-from-environment: the user's build type 'Debug' did not win",
           "a second one": "the builds read"})),
      (("multi_installed",), 0, {"name": "cpuinfo.cpp.o", "digest": "d", "release": ["r"]},
       dict(each_rejected(None), **{"a wrong one": "is not the one Release object",
                                    "one fewer": "holds no objects",
                                    "empty": "holds no objects"})),
      (("multi_installed", 0, "release"), 0, "d",
       dict(each_rejected("cpuinfo.cpp.o is not the one Release object"), **{
           "a second one": "cpuinfo.cpp.o is not the one Release object"})),
      (("multi_parent", "debug"), 0, "/b/other.o", dict(each_rejected(None), **{
          "one fewer": "default configuration was changed",
          "empty": "default configuration was changed"}))]),
    (checks.decided_on_assert13, DECIDED,
     [(("said",), 1, "-- cpuinfo: __assert13: the C library's own",
       dict(each_rejected("configure did not say"), **{"a second one": None})),
      (("decided",), 0, {"variable": "ZORV_HAVE_ASSERT13", "exitCode": 0},
       dict(each_rejected("records the decision 0 times"), **{
           "a wrong one": "with exit code 0, where the decision is ''",
           "one only inside another": None,
           "a second one": "records the decision 2 times"}))]),
    (checks.declared_as_promised, DECLARED,
     [(("standards", "ranges"), 1, "C++11 to C++14",
       dict(each_rejected("were read"), **{
           "a wrong one": "the README promises 'C++11 to C++14', which was not read as promised",
           "one only inside another": "'xC++98 to C++23_y', which was not read as promised",
           "one only beginning like it": "'C++98 to C++23x', which was not read as promised",
           "a second one": "the README promises 3 ranges of standards"})),
      (("standards", "compiled", "C"), 0, "c99",
       dict(each_rejected("the header is not compiled as C 90"), **{
           "one only beginning like it": "the header is not compiled as C 90"})),
      # A standard the compiler lacks is not asked for: read as lacking, it
      # goes unasked, as the README promises only what the compiler has.
      (("standards", "known", "C"), 0, "17",
       dict(each_rejected(None), **{
           "one only inside another": "features read as 'x90_y', no standard's digits",
           "one only beginning like it": "features read as '90x', no standard's digits",
           "empty": "the compiler knows no C standard of those the README promises"})),
      (("links", "kinds"), 1, "CMAKE_FOO_LINKER_FLAGS",
       dict(each_rejected("CMAKE_MODULE_LINKER_FLAGS, which the tests' directory has, is not "
                          "among the kinds read"), **{
           "a second one": None, "empty": "no program or shared library link read"})),
      (("analysers", "runs"), 1, {"test": "cppcheck", "analyser": "cppcheck",
                                  "command": ["/usr/bin/cppcheck"]},
       dict(each_rejected("the linting build runs no ['cppcheck'] of its table"), **{
           "a wrong one": "runs cppcheck without ['--enable=all', '--error-exitcode=1']",
           "empty": "the linting build runs no ['clang-tidy', 'cppcheck'] of its table",
           # Its test's name is no matter: its command is read.
           "one only inside another": None, "one only beginning like it": None})),
      (("analysers", "listed"), 1, "modernize-use-nullptr",
       dict(each_rejected("enables no check of clang-analyzer-*"), **{
           "a wrong one": "runs ['modernize-use-nullptr'], of no family",
           "one only beginning like it": None,
           "one only inside another": "runs ['xclang-analyzer-core.NullDereference_y']",
           "empty": "enables no check of bugprone-*"})),
      (("analysers", "families"), 0, "misc",
       dict(each_rejected("runs ['bugprone-argument-comment'], of no family"), **{
           "a wrong one": "enables no check of misc-*",
           "one only inside another": "enables no check of xbugprone_y-*",
           "one only beginning like it": "enables no check of bugpronex-*",
           "empty": "clang-tidy's file enables no family of checks"})),
      (("tests",), 1, {"name": "other", "command": JUDGE + ["--status=FAIL"], "properties": {}},
       {"one fewer": "cpuinfo_test has 0 tests that it fails under GTEST_FILTER=-*",
        "a wrong one": "cpuinfo_test has 0 tests that it fails under GTEST_FILTER=-*",
        "one only inside another": None, "empty": "ctest declares no test",
        "a second one": None}),
      (("tests", 0, "command"), 1, "--every-case-not",
       each_rejected("no GoogleTest program is run with --every-case"))]),
    (checks.faulty_module_caught, FAULTY,
     [(("sections",), 0, {"test": "A.b", "text": "", "verdict": "FAILED"},
       {"one fewer": "A.b ran 0 times", "a wrong one": "failed, but not at the assertion named",
        "one only inside another": "A.b ran 0 times", "empty": "A.b ran 0 times",
        "a second one": "A.b ran 2 times"})]),
    (checks.module_cases_named, MODULE_CASES,
     [(("named",), 0, {"module": "x", "program": "cpuinfo_test", "test": "CpuString.Other"},
       {"one fewer": "CpuString.Held is named by no faulty module",
        "a wrong one": "names cpuinfo_test's CpuString.Other, which it does not hold",
        "one only inside another": None, "empty": "CpuString.Held is named by no faulty module",
        "a second one": None}),
      (("exempt",), 0, {"test": "CallSpy.Other", "why": "w"},
       dict(each_rejected("CallSpy.Counts is named by no faulty module"))),
      (("cases", "cpuinfo_test"), 0, "CpuString.New",
       {"one fewer": "names cpuinfo_test's CpuString.Held, which it does not hold",
        "a wrong one": "CpuString.New is named by no faulty module",
        "one only inside another": "xCpuString.Held_y is named by no faulty module",
        "one only beginning like it": "CpuString.Heldx is named by no faulty module",
        "empty": "names cpuinfo_test's CpuString.Held, which it does not hold",
        "a second one": None})]),
    (checks.compilers_read_one_target, READS,
     [(("reads",), 0, {"compiler": "icc", "read": [ARMHF_READ]},
       dict(each_rejected("the compilers read"), **{"a second one": "the compilers read"})),
      (("reads", 1, "read"), 0, "arm|soft|5||ARM",
       {"one fewer": "gcc said its target 0 times",
        "a wrong one": f"clang reads {ARMHF_READ}, where gcc reads arm|soft|5||ARM",
        "one only inside another": f"where gcc reads x{ARMHF_READ}_y",
        "one only beginning like it": f"where gcc reads {ARMHF_READ}x",
        "empty": "gcc said its target 0 times", "a second one": "gcc said its target 2 times"})]),
]

C_LIBRARY = {"build_system": "make", "source": "recipe", "linkage": "static",
             "library": "/b/libzorv_c.a", "objects": ["cpuinfo.o", "assert13.o"],
             "printed": PRINTED, "blhc": True, "logs": ["build.log", "make", "unfortified.log"],
             "members": ["library.o", "cpuinfo.o", "assert13.o"], "optimised": "yes",
             "undefined": ["malloc", "__assert13"]}
MESON_SAID = ["The Meson build system", "Project name: zorv_c_parent",
              "Dependency zorv_cpuinfo found: YES 1.0.0 (cached)", "Build targets in project: 2"]
STAGE = "/w/stage"
STAGED = {"cflags": f"-I{STAGE}/zorv-cpuinfo-prefix/include/zorv_cpuinfo\n",
          "both": f"-I{STAGE}/zorv-cpuinfo-prefix/include/zorv_cpuinfo "
                  f"-L{STAGE}/zorv-cpuinfo-prefix/lib -lzorv_cpuinfo\n",
          "stage": STAGE, "installed_prefix": "/zorv-cpuinfo-prefix"}
LEVELS = {"builds": [{"build_type": "debug", "expected": "-O0", "levels": ["-O0"]},
                     {"build_type": "release", "expected": "-O3", "levels": ["-O2", "-O3"]}]}
SUBPROJECT_VERSION = {"declared": "1.0.0", "found": ["1.0.0"], "newer": {"status": 1, "said": [
    "Dependency zorv_cpuinfo found: NO found 1.0.0 but need: '>=2'",
    "meson.build:3:0: ERROR: Dependency 'zorv_cpuinfo' is required but not found."]}}
SITES += [
    (checks.c_library_takes_the_module_in, C_LIBRARY,
     [(("members",), 1, "other.o", dict(each_rejected("does not hold the module's cpuinfo.o"), **{
         "empty": "does not hold the module's"})),
      (("objects",), 0, "library.o", dict(each_rejected(None), **{
          "one only inside another": "does not hold the module's xcpuinfo.o_y",
          "one only beginning like it": "does not hold the module's cpuinfo.ox",
          "empty": "no library or no module objects"})),
      (("logs",), 0, "make.log", dict(each_rejected("gave no log to read"), **{
          "a second one": None})),
      (("undefined",), 0, "strlen", dict(each_rejected("calls no malloc"), **{
          "a wrong one": "the module's code is optimised: False, where it should be: yes",
          "a second one": None}))]),
    (checks.meson_setup_is_quiet, {"said": MESON_SAID},
     [(("said",), 1, "WARNING: Project specifies no minimum version",
       dict(each_rejected(None), **{"a wrong one": "meson setup warns",
                                    "empty": "or said nothing"}))]),
    (checks.subproject_follows_build_types, LEVELS,
     [(("builds",), 0, {"build_type": "debug", "expected": "-O0", "levels": ["-O2"]},
       dict(each_rejected("the builds read"), **{
           "a wrong one": "a debug build compiles the module at ['-O2'], not -O0",
           "one only inside another": "the builds read",
           "a second one": "the builds read"})),
      (("builds", 1, "levels"), 1, "-O0", dict(each_rejected(None), **{
          "one fewer": "a release build compiles the module at ['-O2'], not -O3",
          "a wrong one": "a release build compiles the module at ['-O2', '-O0']",
          "one only inside another": "a release build compiles the module",
          "empty": "a release build compiles the module at []"}))]),
    (checks.subproject_carries_the_version, SUBPROJECT_VERSION,
     [(("found",), 0, "0.9.0", each_rejected("the subproject's dependency has version")),
      (("newer", "said"), 0, "ERROR: Dependency 'zorv_cpuinfo' is required but not found.",
       dict(each_rejected("was taken for a newer major version"), **{
           "one only inside another": None, "a second one": None}))]),
]

# Each package build.
HARDENING = ["-fstack-protector-strong", "-D_FORTIFY_SOURCE=2"]
PACKAGE_BUILD = {"name": "armhf-tuned", "multiarch": "arm-linux-gnueabihf", "flags": HARDENING,
                 "parallel": {"steps": ["4"], "caller": "4", "cores": "15"},
                 "compiled": [["g++", *HARDENING, "-c", "main/cpuinfo.cpp"]],
                 "target": "armv8hf-neon", "wanted_target": "armv8hf-neon", "lto": False,
                 "examples": ["/s/obj-arm-linux-gnueabihf/examples/print_cpu_string"]}
NOCHECK = {"summaries": [], "results": [], "programs": ["examples/print_cpu_string"],
           "looked": [], "tests_setting": "OFF"}
LACKING = {"lacking": ["googletest", "qemu-user"], "on_path": [],
           "checked": {"status": 1, "said": [
               "dpkg-checkbuilddeps: error: Unmet build dependencies: googletest qemu-user"]}}
TIMED = {"tests": [{"name": "cpuinfo_test", "labels": ["check"], "timeout": 240, "builds": ""},
                   {"name": "every_test_has_a_timeout", "labels": ["check"], "timeout": 240,
                    "builds": ""},
                   {"name": "linking_flow", "labels": ["sub-build"], "timeout": 1200,
                    "builds": "flow.py runs row[\"cmake\"]"}],
         "timeouts": {"check": 60, "sub-build": 300, "tool": 120}, "scale": 4,
         "launcher": "emulator", "self": "every_test_has_a_timeout", "self_listed": True,
         "program": "cpuinfo_test", "program_listed": True,
         "building_kinds": ["sub-build", "package-build"]}
SITES += [
    (checks.tests_timed_by_kind, TIMED,
     [(("tests",), 0, {"name": "cpuinfo_test", "labels": ["check"], "timeout": 60, "builds": ""},
       dict(each_rejected(None), **{"a wrong one": "cpuinfo_test: 60 s, where its kind (check) "
                                                   "has 240 s",
                                    "empty": "ctest lists no tests"})),
      (("tests", 0, "labels"), 0, "tool",
       dict(each_rejected("cpuinfo_test: not one kind of test among its labels"), **{
           "a wrong one": "cpuinfo_test: 240 s, where its kind (tool) has 480 s"})),
      (("tests",), 2, {"name": "linking_flow", "labels": ["check"], "timeout": 240,
                       "builds": "flow.py runs row[\"cmake\"]"},
       dict(each_rejected(None), **{"a wrong one": "linking_flow: of kind check, but it "
                                                   "configures or builds",
                                    "empty": "ctest lists no tests"}))]),
]
SITES += [
    (checks.every_build_packaged, {"made": ["host", "armhf"], "wanted": ["host", "armhf"]},
     [(("made",), 1, "armel", dict(each_rejected("built the packages"), **{
         "a second one": "built the packages"}))]),
    (checks.package_built_as_asked, PACKAGE_BUILD,
     [(("parallel", "steps"), 0, "15", dict(each_rejected("dh_auto_build ran make with -j"), **{
         "a second one": "dh_auto_build ran make with -j ['4', '4']"})),
      (("compiled", 0), 1, "-fstack-protector", each_rejected(
          "compiled without ['-fstack-protector-strong']") | {"a second one": None,
                                                             "empty": "compiled without"}),
      (("flags",), 0, "-fcf-protection", dict(each_rejected(None), **{
          "a wrong one": "compiled without ['-fcf-protection']",
          "one only inside another": "compiled without ['x-fstack-protector-strong_y']",
          "one only beginning like it": "compiled without ['-fstack-protector-strongx']",
          "empty": "compiled without [] of its maintainer options' flags []"})),
      (("examples",), 0, "/s/other", dict(each_rejected("did not link one example"), **{
          "a wrong one": None, "one only inside another": None,
          "a second one": "did not link one example"}))]),
    (checks.nocheck_builds_no_tests, NOCHECK,
     [(("programs",), 0, "tests/module/cpuinfo_test",
       dict(each_rejected("under nocheck"), **{"a second one": "under nocheck"}))]),
    (checks.refused_without_the_profile, LACKING,
     [(("lacking",), 1, "meson", dict(each_rejected(None), **{
         "a wrong one": "lacks ['googletest', 'meson'] passes",
         "one only inside another": "lacks ['googletest', 'xqemu-user_y'] passes",
         "one only beginning like it": "lacks ['googletest', 'qemu-userx'] passes",
         "empty": "lacks [] passes"})),
      (("checked", "said"), 0, "dpkg-checkbuilddeps: error: Unmet build dependencies: googletest",
       dict(each_rejected("passes dpkg-checkbuilddeps (1)"), **{
           "one only inside another": None, "a second one": None}))]),
]

# The configure cases' flows.
SHAPE = {"case": "c-shared-parent", "target": "zorv_c", "made": ["libzorv_c.so", "program"],
         "declared": ["libzorv_c.so", "program"], "read": ["libzorv_c.so", "program"],
         "sanitized": False}
PASSED_LINES = ["Test project /w/build", "1/1 Test #4: module_defines_only_hidden_symbols",
                "100% tests passed, 0 tests failed out of 1"]
APART = {"wrong": "wrongly-on", "said": ["CMake Warning at tests/CMakeLists.txt:9 (message):"],
         "checks": [{"case": "told-nothing", "status": 0, "said": PASSED_LINES},
                    {"case": "wrongly-on", "status": 8, "said": [
                        "the module defines __assert13 0 times, not 1",
                        "0% tests passed, 1 tests failed out of 1"]},
                    {"case": "wrongly-on-tests-told", "status": 0, "said": PASSED_LINES}]}
SITES += [
    (checks.link_shape_built, SHAPE,
     [(("read",), 1, "libzorv_c.so", each_rejected("read ['libzorv_c.so'") | {
         "a wrong one": "read ['libzorv_c.so', 'libzorv_c.so']",
         "one only inside another": "read ['libzorv_c.so', 'xprogram_y']",
         "one only beginning like it": "read ['libzorv_c.so', 'programx']",
         "empty": "read [] for a C++ runtime", "a second one": "read ['libzorv_c.so', 'program',"}),
      (("made",), 0, "libzorv_c.a", dict(each_rejected(None), **{
          "empty": "no zorv_c built"}))]),
    (checks.tests_find_assert13_apart, APART,
     [(("checks",), 1, {"case": "wrongly-on", "status": 0, "said": PASSED_LINES},
       dict(each_rejected("the check ran in"), **{
           "a wrong one": "wrongly-on: module_defines_only_hidden_symbols did not fail on it",
           "a second one": "the check ran in"})),
      (("checks", 0, "said"), 2, "0% tests passed, 1 tests failed out of 1",
       dict(each_rejected("told-nothing: module_defines_only_hidden_symbols does not pass"))),
      (("checks", 1, "said"), 0, "the module defines nothing",
       dict(each_rejected("wrongly-on: module_defines_only_hidden_symbols did not fail"), **{
           "one only inside another": None, "a second one": None})),
      (("said",), 0, "CMake Warning", dict(each_rejected("configure said it in"), **{
          "a wrong one": None, "one only inside another": None,
          "a second one": "configure said it in 2 lines"}))]),
    (checks.configured_once_removed,
     {"cases": ["on", "off", "empty"],
      "builds": [{"case": "on", "generated": True}, {"case": "off", "generated": True},
                 {"case": "empty", "generated": True}]},
     [(("builds",), 2, {"case": "empty", "generated": False},
       dict(each_rejected("the builds read"), **{
           "a wrong one": "empty: the build directory holds no build system",
           "a second one": "the builds read"}))]),
    (checks.builds_without_an_emulator, {"archives": ["libzorv_cpuinfo.a"]},
     [(("archives",), 0, "libgtest.a", dict(each_rejected("made no archive of the module"), **{
         "a second one": None}))]),
]

# The pkg-config file.
MULTIARCH = "lib/x86_64-linux-gnu"


def pc_paths(where):
    return [{"where": where, "option": "--cflags", "letter": "I", "held": "main/cpuinfo.h",
             "given": "-I/w/a\\ b/include/zorv_cpuinfo", "unescaped": "-I/w/a b/include/zorv_cpuinfo",
             "holds": True},
            {"where": where, "option": "--libs-only-L", "letter": "L", "held": "libzorv_cpuinfo.a",
             "given": "-L/w/a\\ b/lib", "unescaped": "-L/w/a b/lib", "holds": True}]


def pc_meaning(where):
    return {"where": where, "validate": {"status": 0, "said": []}, "shared": "-lzorv_cpuinfo",
            "static": "-lzorv_cpuinfo"}


PC_FILE = {
    "libdir": MULTIARCH, "archive": "zorv_cpuinfo", "declared": "1.0.0",
    "layouts": [{"where": "/w/stage/usr", "libdir": MULTIARCH,
                 "files": [f"{MULTIARCH}/libzorv_cpuinfo.a", f"{MULTIARCH}/pkgconfig/zorv_cpuinfo.pc",
                           "include/zorv_cpuinfo/main/cpuinfo.h"]},
                {"where": "/w/absolute/prefix", "libdir": "lib64",
                 "files": ["lib64/libzorv_cpuinfo.a", "lib64/pkgconfig/zorv_cpuinfo.pc"]}],
    "usr_objects": [f"{MULTIARCH}/objects-Release/zorv_cpuinfo/main/cpuinfo.cpp.o"],
    "usr_flags": ["-I/usr/include/zorv_cpuinfo", "-lzorv_cpuinfo"],
    "paths": pc_paths("/w/usr") + pc_paths("/w/moved here"), "quoted": [],
    "odd": {"expected": "prefix=${pcfiledir}/../../../in\\ a\\#b/prefix",
            "lines": ["prefix=${pcfiledir}/../../../in\\ a\\#b/prefix", "libdir=${prefix}/lib"]},
    "modversion": "1.0.0", "newer_status": 1,
    "find_package": [{"asked": "0.9", "status": 1, "said": [
        "  considered but not accepted: /w/stage/usr/lib/cmake/zorv_cpuinfo, version: 1.0.0"]},
        {"asked": "2", "status": 1, "said": ["  zorv_cpuinfoConfig.cmake, version: 1.0.0"]}],
    "found_dir": f"/w/stage/usr/{MULTIARCH}/cmake/zorv_cpuinfo",
    "usr_package_dir": f"/w/stage/usr/{MULTIARCH}/cmake/zorv_cpuinfo",
    "meanings": [pc_meaning("/w/usr"), pc_meaning("/w/odd")],
    "dollar": {"status": 0, "said": ["CMake Warning at cmake/ZorvPkgConfigFile.cmake:30:",
                                     "  /w/cost $5 holds a $, which pkg-config hands to its users'",
                                     "  shells unescaped"]}}
SITES += [
    (checks.pkg_config_file_fits, PC_FILE,
     [(("layouts", 0, "files"), 1, f"{MULTIARCH}/zorv_cpuinfo.pc",
       dict(each_rejected(f"no <libdir>/pkgconfig/zorv_cpuinfo.pc ({MULTIARCH})"), **{
           "empty": "no <libdir>/libzorv_cpuinfo.a", "a second one": None})),
      (("layouts",), 1, {"where": "/w/absolute/prefix", "libdir": "lib64", "files": []},
       dict(each_rejected(None), **{"a wrong one": "no <libdir>/libzorv_cpuinfo.a (lib64)",
                                    "empty": "no install's layout read"})),
      (("usr_objects",), 0, "lib/objects-Release/zorv_cpuinfo/main/cpuinfo.cpp.o",
       # Any object under the directory is in it, whatever its name.
       dict(each_rejected("objects lie outside"), **{"a second one": None,
                                                     "one only beginning like it": None})),
      (("usr_flags",), 0, "-I/usr/include", dict(each_rejected("installed under /usr, "
                                                              "pkg-config gives"), **{
          "a second one": "installed under /usr, pkg-config gives"})),
      (("paths",), 2, dict(pc_paths("/w/moved here")[0], holds=False),
       dict(each_rejected(None), **{"a wrong one": "from /w/moved here gives '-I/w/a\\ b/include"
                                                   "/zorv_cpuinfo', no directory that holds",
                                    "empty": "no directory pkg-config gives was read"})),
      (("paths",), 1, dict(pc_paths("/w/usr")[1], unescaped="/w/a b/lib"),
       dict(each_rejected(None), **{"a wrong one": "pkg-config --libs-only-L from /w/usr",
                                    "empty": "no directory pkg-config gives was read"})),
      (("odd", "lines"), 0, "prefix=/w/odd a#b/in a#b/prefix",
       dict(each_rejected("does not name the prefix"), **{"a second one": None})),
      (("find_package",), 1, {"asked": "2", "status": 0, "said": []},
       dict(each_rejected("find_package was asked"), **{
           "a wrong one": "find_package(zorv_cpuinfo 2) took version 1.0.0 (0)",
           "a second one": "find_package was asked"})),
      (("find_package", 0, "said"), 0, "  considered but not accepted: /w/x, version: 0.9",
       dict(each_rejected("find_package(zorv_cpuinfo 0.9) took version 1.0.0 (1), or did not"),
            **{"one only inside another": None, "a second one": None})),
      (("meanings",), 1, dict(pc_meaning("/w/odd"), static="-lzorv_cpuinfo -lstdc++"),
       dict(each_rejected(None), **{"a wrong one": "pkg-config --static --libs gives "
                                                   "'-lzorv_cpuinfo -lstdc++'",
                                    "empty": "no file's meaning read"})),
      (("dollar", "said"), 2, "  shells", dict(
          each_rejected("an install under a $ fails or does not warn of it"), **{
              "a second one": None, "one only beginning like it": None}))]),
]

HOST_SKIPPED = {"printed": PRINTED, "host": {"processor": "x86_64", "float ABI": "-",
                                              "pointer size": "8"},
                "target_prefix": "/w/target/prefix", "own_toolchain": True,
                "found": [{"package": "zorv_cpuinfo",
                           "directory": "/w/target/prefix/lib/cmake/zorv_cpuinfo"}],
                "said": ["-- found package zorv_cpuinfo in /w/target/prefix/lib/cmake/zorv_cpuinfo",
                         checks.MODES_KEPT]}
SITES += [
    (checks.host_package_skipped, HOST_SKIPPED,
     [(("found",), 0, {"package": "zorv_cpuinfo",
                       "directory": "/w/host/prefix/lib/cmake/zorv_cpuinfo"},
       dict(each_rejected("zorv_cpuinfo was not found"), **{
           "a wrong one": "found in /w/host/prefix/lib/cmake/zorv_cpuinfo, not under"})),
      (("said",), 1, "-- find root path modes: PROGRAM=NEVER LIBRARY=ONLY INCLUDE=ONLY "
                     "PACKAGE=ONLY", dict(each_rejected("did not keep the user's modes"), **{
                         "a second one": None}))]),
]

def ran(ended=0, stdout="", stderr="", **expected):
    return {"command": ["/b/program", "--every-case"], "status": ended, "stdout": stdout,
            "stderr": stderr, "kept": "caught.txt",
            "expected": dict({"status": "0", "output": None, "error": None, "any": None},
                             **expected)}


FAULTY_COMMAND = ["/usr/bin/g++", "-DNDEBUG", "-I/src", "-g", "-Wall", "-fno-exceptions",
                  "-std=c++17", "-c"]
FAULTY_COMPILES = {
    "faulty": [{"name": "check-dropped", "model": "cpuinfo_check_reachable",
                "source": "main/cpuinfo.cpp", "commands": [list(FAULTY_COMMAND)]},
               {"name": "stand-in-exits", "model": "assert13_recorder",
                "source": "platform/assert13.cpp", "commands": [list(FAULTY_COMMAND)]}],
    "models": {"cpuinfo_check_reachable|main/cpuinfo.cpp": [list(FAULTY_COMMAND)],
               "assert13_recorder|platform/assert13.cpp": [list(FAULTY_COMMAND)]},
    "given": ["check-dropped", "stand-in-exits"]}

CAUGHT = ran(1, "[ RUN      ] Size.Is50\ncpuinfo_test.cpp:12: Failure\nExpected equality\n"
                "[  FAILED  ] Size.Is50 (0 ms)\n", status="FAIL",
             output=r"Expected equality.*\[  FAILED  \] Size\.Is50[ ,]")

# The faulty modules' compile check, as the shared perturbations change it.
SITES += [
    (checks.faulty_modules_compiled_as_models, FAULTY_COMPILES,
     [(("faulty",), 0, {"name": "check-other", "model": "cpuinfo_check_reachable",
                        "source": "main/cpuinfo.cpp", "commands": [FAULTY_COMMAND]},
       dict(each_rejected("the faulty modules read"), **{
           "a second one": "the faulty modules read"})),
      (("faulty", 0, "commands", 0), 1, "-DOTHER",
       dict(each_rejected("faulty_module_check-dropped is compiled otherwise than "
                          "cpuinfo_check_reachable"), **{
           "a second one": "faulty_module_check-dropped is compiled otherwise"})),
      (("models", "assert13_recorder|platform/assert13.cpp"), 0, FAULTY_COMMAND + ["-O0"],
       dict(each_rejected("faulty_module_stand-in-exits is compiled otherwise"), **{
           "one fewer": "assert13_recorder has no compile command of platform/assert13.cpp",
           "empty": "assert13_recorder has no compile command of platform/assert13.cpp",
           "a second one": "faulty_module_stand-in-exits is compiled otherwise"}))]),
]

GCC_DROPPED = ("caller_of_description.c:12:5: error: ignoring return value of "
               "'_zorv_get_cpu_string' declared with attribute 'warn_unused_result' "
               "[-Werror=unused-result]\n")
CLANG_DROPPED = ("caller_of_description.c:12:5: error: ignoring return value of function "
                 "declared with 'warn_unused_result' attribute [-Werror,-Wunused-result]\n")


def diagnostics(correct=0, misused=1, errors=GCC_DROPPED):
    return {"correct": {"status": correct, "errors": "" if correct == 0 else "error: x"},
            "misused": {"status": misused, "errors": errors},
            "warning": "-Werror=unused-result", "misuse": "-DDROP_DESCRIPTION"}


# The records each check exists to reject, beside those that pass it, with
# what a failure must say.
RECORDS = [
    (checks.hidden_definitions, "the C library's own routine, and ours too",
     {"symbols": [symbol(FEATURES), symbol(STRING), symbol("__assert13")], "stand_in": False,
      "sanitized": False, "basis": "as the tests' own check finds"},
     "__assert13 1 times, not 0: the C library has it"),
    (checks.hidden_definitions, "what a sanitizer adds, in a sanitized row",
     {"symbols": [symbol(FEATURES), symbol(STRING), symbol("_ZTIFvvE", "DEFAULT")],
      "stand_in": False, "sanitized": True, "basis": "b"}, None),
    (checks.hidden_definitions, "what a sanitizer adds, unsanitized",
     {"symbols": [symbol(FEATURES), symbol(STRING), symbol("_ZTIFvvE", "DEFAULT")],
      "stand_in": False, "sanitized": False, "basis": "b"}, "_ZTIFvvE with DEFAULT"),
    (checks.exports_none_of_the_module, "an operation exported",
     {"module": [FEATURES, STRING], "exported": ["zorv_boundary_entry", STRING],
      "entry": "zorv_boundary_entry", "sanitized": False}, f"exports {STRING}, which"),
    (checks.needs_only_what_it_may, "an unwinding routine the ABI names",
     {"needed": {"o": ["malloc", "__aeabi_unwind_cpp_pr0"]},
      "allowed": ["malloc", "__aeabi_unwind_cpp_pr[0-9]"]}, None),
    (checks.needs_only_what_it_may, "a name the pattern holds only part of",
     {"needed": {"o": ["malloc", "__aeabi_unwind_cpp_pr10"]},
      "allowed": ["malloc", "__aeabi_unwind_cpp_pr[0-9]"]}, "needs __aeabi_unwind_cpp_pr10"),
    (checks.needs_only_what_it_may, "malloc only inside another name, which is allowed",
     {"needed": {"o": ["__libc_malloc"]}, "allowed": ["__libc_malloc"]}, "needs malloc, so"),
    (checks.no_writable_data, "no file read", {"sections": {}}, "no file of the module's code"),
    (checks.tests_timed_by_kind, "a test of no kind and no timeout at all",
     dict(TIMED, tests=TIMED["tests"] + [{"name": "bare", "labels": [], "timeout": None,
                                           "builds": ""}]),
     "bare: not one kind of test among its labels []"),
    (checks.tests_timed_by_kind, "a test of two kinds",
     dict(TIMED, tests=TIMED["tests"] + [{"name": "both", "labels": ["check", "tool"],
                                           "timeout": 240, "builds": ""}]),
     "both: not one kind of test among its labels ['check', 'tool']"),
    (checks.tests_timed_by_kind, "a label beside its kind that the table does not time",
     dict(TIMED, tests=TIMED["tests"] + [{"name": "labelled", "labels": ["check", "slow"],
                                           "timeout": 240, "builds": ""}]), None),
    (checks.tests_timed_by_kind, "unscaled under a launcher that scales",
     dict(TIMED, scale=1), "cpuinfo_test: 240 s, where its kind (check) has 60 s"),
    (checks.tests_timed_by_kind, "the check itself not listed",
     dict(TIMED, self_listed=False), "every_test_has_a_timeout is not among the 3 tests listed"),
    (checks.tests_timed_by_kind, "the program test not listed",
     dict(TIMED, program_listed=False), "ctest does not list cpuinfo_test"),
    # Writable data of any size is state: the bound is 0 bytes, and 1 is over it.
    (checks.no_writable_data, "writable data of 1 byte",
     {"sections": {"cpuinfo.o": [{"name": ".text", "size": 48, "flags": "AX"},
                                 {"name": ".bss", "size": 1, "flags": "WA"}]}},
     "writable data in .bss (1 bytes)"),
    (checks.no_writable_data, "code of 1 byte beside empty writable data",
     {"sections": {"cpuinfo.o": [{"name": ".text", "size": 1, "flags": "AX"},
                                 {"name": ".data", "size": 0, "flags": "WA"}]}}, None),
    (checks.refers_to_the_operations_as, "a caller that does not compile",
     {"compiled": dict(COMPILED, status=1), "visibility": "HIDDEN", "references": []},
     "does not compile"),
    (checks.attributes_let_calls_go, "a caller that does not compile",
     {"compiled": dict(COMPILED, status=1), "cases": judge.RELIED_ON, "declared": [],
      "undefined": []}, "does not compile"),
    (checks.same_once_stripped, "the same as built",
     dict(REPRODUCED, built={place: {"cpuinfo.cpp.o": "a", "assert13.cpp.o": "b"}
                             for place in PLACES}), "the same as built"),
    (checks.same_once_stripped, "one object still differing once stripped",
     dict(REPRODUCED, stripped={PLACES[0]: {"cpuinfo.cpp.o": "c", "assert13.cpp.o": "d"},
                                PLACES[1]: {"cpuinfo.cpp.o": "c", "assert13.cpp.o": "e"}}),
     "['assert13.cpp.o'] still differ"),
    (checks.same_once_stripped, "another object in one build",
     dict(REPRODUCED, built={PLACES[0]: {"cpuinfo.cpp.o": "a1"}, PLACES[1]: {"x.o": "a2"}}),
     "the two builds made other objects"),
    (checks.lintian_names_nothing, "lintian that did not run",
     {"status": 2, "deb": "p.deb", "tags": [],
      "control": {"status": 1, "expected": CONTROL_TAG, "tags": [{"tag": CONTROL_TAG}]}},
     "lintian failed on p.deb"),
    (checks.lintian_names_nothing, "a tag of the package's own",
     {"status": 1, "tags": [{"tag": "no-copyright-file", "detail": ""}],
      "control": {"status": 1, "expected": CONTROL_TAG, "tags": [{"tag": CONTROL_TAG}]}},
     "says of the package: no-copyright-file"),
    (checks.inner_suite_ran_whole, "a host build, nothing chosen or due",
     dict(INNER, due_skips=[], wanted=None, chosen=[],
          results=[dict(found, result="Passed") for found in INNER["results"]]), None),
    (checks.inner_suite_ran_whole, "a test failed", dict(INNER, summaries=[[66, 1, 3]]),
     "did not run once with every test passed"),
(checks.inner_suite_ran_whole, "dh_auto_test not run", dict(INNER, dh_auto_test=False),
     "dh_auto_test did not run"),
        (checks.inner_suite_ran_whole, "no suite ran", dict(INNER, summaries=[]),
     "did not run once"),
    (checks.found_under, "under a prefix that only begins like it",
     dict(FOUND, prefixes=["/w/pre", "/w/parent"]), "found in /w/prefix/lib/cmake/zorv_cpuinfo"),
    (checks.found_under, "no prefix to be under", dict(FOUND, packages=["zorv"], prefixes=[]),
     "not under"),
    (checks.test_switches_followed, "a switch unused where no tests are built",
     dict(SWITCHED, seen=[SWITCHED["seen"][0], dict(SWITCHED["seen"][1], errors=[
         "    ZORV_CPUINFO_BUILD_TESTS", "This warning is for project developers: not used by the "
         "project"])]), "-DBUILD_TESTING=OFF: configure says a switch went unused"),
    (checks.told_how_to_export, "blank lines above what the warning says",
     dict(TOLD_RECORD, plain=EXPORT_WARNING[:1] + ["  ", ""] + EXPORT_WARNING[1:]),
     "does not start on its first line"),
    (checks.told_how_to_export, "the told parent's users print another description",
     dict(TOLD_RECORD, told_users=dict(TOLD_RECORD["told_users"], printed="description of 2")),
     "the told parent's users do not build and print"),
    (checks.told_how_to_export, "the told parent's users do not configure",
     dict(TOLD_RECORD, told_users=dict(TOLD_RECORD["told_users"], status=1)),
     "the told parent's users do not build"),
    (checks.told_how_to_export, "the plain parent's users configure",
     dict(TOLD_RECORD, plain_users={"status": 0, "errors": []}), "being told proved nothing"),
    (checks.refuses_another_target, "refused for the wrong reason",
     dict(TARGETS, cases=TARGETS["cases"][:2] + [target_case(
         "another-float-abi", "float_abi", 1,
         [REFUSED.format(name="f", processor="aarch64", float_abi="-")])]),
     "recording float_abi hard is not refused"),
    (checks.refuses_another_target, "another processor taken",
     dict(TARGETS, cases=[TARGETS["cases"][0], dict(TARGETS["cases"][0],
                                                    name="another-processor",
                                                    change="processor"), TARGETS["cases"][2]]),
     "recording processor aarch64 is not refused"),
    (checks.through_interface_told, "not stopped",
     dict(THROUGH, through={"status": 0, "errors": []}), "configures (0)"),
    (checks.through_interface_told, "stopped, the line run into its text",
     dict(THROUGH, through={"status": 1, "errors": [
         "  zorv links zorv::cpuinfo only through the INTERFACE library deps: " + TOLD]}),
     "on a line of its own"),
    (checks.through_interface_told, "still stopped with the line",
     dict(THROUGH, told=THROUGH["through"]), "still stopped (1)"),
    (checks.sub_build_keeps_the_emulator, "none recorded, none to run under",
     {"emulator": [], "recorded": []}, "runs under none"),
(checks.installed_where_the_readme_says, "a __ directory first",
     {"installed": PARTS + ["__/x.o"], "libdir": "lib", "archive": "zorv_cpuinfo"},
     "holds a __ directory: __/x.o"),
    (checks.installed_where_the_readme_says, "a Debug build's archive",
     {"installed": PARTS[:5] + ["lib/libzorv_cpuinfo_debug.a"] + PARTS[6:], "libdir": "lib",
      "archive": "zorv_cpuinfo_debug"}, None),
    (checks.needs_no_cxx_runtime, "anything beside the C library, where only is not given",
     dict(NEEDS, needed=["libother.so", "libc.so.6"], only=None), None),
    (checks.needs_no_cxx_runtime, "libc++ and libsupc++",
     dict(NEEDS, needed=["libc++.so.1", "libsupc++.so.1", "libc.so.6"], only=None),
     "needs a C++ runtime, libsupc++.so.1"),
    (checks.needs_no_cxx_runtime, "the unwinder alone, no C library",
     dict(NEEDS, needed=["libgcc_s.so.1"]), "does not even need the C library"),
    (checks.stand_in_where_supplied, "the C library's own, none of ours",
     {"what": "the archive", "names": [STRING], "stand_in": False}, None),
    (checks.stand_in_where_supplied, "ours where the C library has it",
     {"what": "the archive", "names": [STRING, "__assert13"], "stand_in": False},
     "the archive defines __assert13 1 times, where the tests expect the stand-in: False"),
    (checks.blhc_passes_a_hardened_build, "blhc fails the build log",
     dict(BLHC, build={"status": 1, "said": ["CFLAGS missing"]}), "blhc --all fails the build"),
    (checks.blhc_passes_a_hardened_build, "blhc misses nothing unfortified",
     dict(BLHC, unfortified={"status": 0, "said": []}), "does not miss the fortify flag"),
    (checks.build_depends_as_needed, "not one field", {"given": None, "needed": NEEDED},
     "gives None"),
    (checks.build_depends_as_needed, "nothing needed, nothing given",
     {"given": [], "needed": []}, "the README's Build-Depends"),
    (checks.objects_as_the_archive, "link-time code kept",
     dict(ARCHIVED, loose=[dict(ARCHIVED["loose"][0], sections=[".text", ".gnu.lto_.decls"]),
                           ARCHIVED["loose"][1]]), "keeps ['.gnu.lto_.decls']"),
    (checks.objects_as_the_archive, "no code",
     dict(ARCHIVED, loose=[dict(ARCHIVED["loose"][0], sections=[".data"]), ARCHIVED["loose"][1]]),
     "cpuinfo.cpp.o keeps [] after the strip, or has no code"),
    (checks.linked_file_keeps_the_module_inside, "a program that imports nothing",
     dict(LINKED, is_library=False, imported=[]), "imports nothing, so"),
    (checks.linked_file_keeps_the_module_inside, "the stand-in inside, where the build gives it",
     dict(LINKED, stand_in=True, imported=["malloc"], assert13_sections=["12"]), None),
    (checks.linked_file_keeps_the_module_inside, "a library that does not hold the module",
     dict(LINKED, holds_the_module=False, imported=["malloc"], assert13_sections=["12"]), None),
    (checks.make_rebuilds_as_it_should, "another description printed",
     dict(MADE, printed="description of 3 bytes\n"), "the program printed"),
    (checks.make_rebuilds_as_it_should, "a dry run that compiles",
     dict(MADE, runs=MADE["runs"][:3] + [{"name": "dry run", "ran": [],
                                          "compiles": ["c++ -c cpuinfo/main/cpuinfo.cpp"]}]),
     "make compiled with nothing changed"),
    (checks.make_rebuilds_as_it_should, "the check run again once the header changed",
     dict(MADE, runs=MADE["runs"][:2] + [dict(MADE["runs"][2], ran=[
         "-c has_assert13.cpp"])] + MADE["runs"][3:]), "'header changed': 1"),
    (checks.prints_the_description, "as expected", PRINTED, None),
    (checks.prints_the_description, "nothing printed", dict(PRINTED, printed=""),
     "the downstream printed ''"),
    (checks.prints_the_description, "a line more",
     dict(PRINTED, printed=PRINTED["printed"] * 2), "where the suite expects"),
    (checks.downstream_of_an_install, "a C++-only parent that enabled C",
     dict(DOWNSTREAM, languages=["CMakeCXXCompiler.cmake", "CMakeCCompiler.cmake"]),
     "a C++-only parent enabled"),
    (checks.downstream_of_an_install, "a C++-only parent as it should be",
     dict(DOWNSTREAM, languages=["CMakeCXXCompiler.cmake"]), None),
    (checks.downstream_of_an_install, "a parent that built the install-only archive",
     dict(DOWNSTREAM, archives_built=["/b/cpuinfo/libzorv_cpuinfo.a"]),
     "the module's install-only archive built"),
    (checks.downstream_of_an_install, "the module that built none",
     dict(DOWNSTREAM, kind="module"), "module: the module's install-only archive built: []"),
    (checks.downstream_of_an_install, "the module's package naming itself",
     dict(DOWNSTREAM, kind="module", archives_built=["/b/libzorv_cpuinfo.a"],
          package_files=[{"path": "/p/zorv_cpuinfoConfig.cmake", "text": "zorv_cpuinfo"}]), None),
    (checks.parent_install_holds_the_module, "a sanitizer's instrumentation exported",
     dict(SHARED_PARENT, sanitized=True, module_defines=[FEATURES, "_ZTIFvvE"],
          exported=["zorv_description_length", "_ZTIFvvE"]), None),
    (checks.parent_install_holds_the_module, "the stand-in where the C library has one",
     dict(PARENT, stand_in=False), "__assert13 1 times"),
    (checks.module_install_as_the_readme, "no header installed",
     dict(MODULE_INSTALL, header=[HEADER]), "the installed header is not"),
    (checks.module_install_as_the_readme, "the package's other files and objects",
     dict(MODULE_INSTALL, installed=PARTS + [
         "lib/cmake/zorv_cpuinfo/zorv_cpuinfoTargets-debug.cmake",
         "lib/cmake/zorv_cpuinfo/zorv_cpuinfoLinkCheck.cmake",
         "lib/objects-Release/zorv_cpuinfo/platform/assert13.cpp.o"]), None),
    (checks.module_install_as_the_readme, "a test program installed beside the parts",
     dict(MODULE_INSTALL, installed=PARTS + ["bin/cpuinfo_test"]),
     "holds bin/cpuinfo_test, which is none of its parts"),
    (checks.module_install_as_the_readme, "a CMake file outside the package's directory",
     dict(MODULE_INSTALL, installed=PARTS + ["lib/cmake/GTest/GTestConfig.cmake"]),
     "holds lib/cmake/GTest/GTestConfig.cmake, which"),
    (checks.compilers_read_one_target, "clang and gcc alike, the control apart", READS, None),
    (checks.declared_as_promised, "as the suite declares its tests", DECLARED, None),
    (checks.declared_as_promised, "the oldest C standard dropped from the header's builds",
     declared_standards(compiled={"C": ["c99", "c11", "c17", "c2x"],
                                  "CXX": DECLARED["standards"]["compiled"]["CXX"]}),
     "the header is not compiled as C 90, which the README promises"),
    (checks.declared_as_promised, "C++98 built only in its GNU spelling",
     declared_standards(compiled={"C": DECLARED["standards"]["compiled"]["C"],
                                  "CXX": ["gnu++98"] + DECLARED["standards"]["compiled"]["CXX"][1:]}),
     None),
    (checks.declared_as_promised, "the newest C++ standard, the compiler lacking it",
     declared_standards(known={"C": ["90", "99", "11", "17"], "CXX": ["98", "11", "14", "17"]},
                        compiled={"C": ["c90", "c99", "c11", "c17"],
                                  "CXX": ["c++98", "c++11", "c++14", "c++17"]}), None),
    (checks.declared_as_promised, "the newest C++ standard the compiler has left out",
     declared_standards(compiled={"C": DECLARED["standards"]["compiled"]["C"],
                                  "CXX": ["c++98", "c++11", "c++14", "c++17", "c++20"]}),
     "the header is not compiled as CXX 23"),
    (checks.declared_as_promised, "a compiler that knows none of the standards promised",
     declared_standards(known={"C": ["23"], "CXX": DECLARED["standards"]["known"]["CXX"]}),
     "the compiler knows no C standard of those the README promises"),
    (checks.declared_as_promised, "a README that promises none",
     declared_standards(promised={}, ranges=[]), "the README promises no standards"),
    (checks.declared_as_promised, "one language's promise not read",
     declared_standards(promised={"C": ["89", "17"]}),
     "the README promises 'C++98 to C++23', which was not read as promised"),
    (checks.declared_as_promised, "a promise read otherwise than it is said",
     declared_standards(promised={"C": ["89", "17"], "CXX": ["11", "23"]}),
     "the README promises 'C++98 to C++23', which was not read as promised"),
    (checks.declared_as_promised, "an analyser of the table not read",
     declared_analysers(table={"clang-tidy": ["--quiet"]}),
     "the analysers' table has 2 lines, and 1 analysers were read: ['clang-tidy']"),
    (checks.declared_as_promised, "a link kind the fixture does not join",
     declared_links(flags=dict(DECLARED["links"]["flags"], CMAKE_MODULE_LINKER_FLAGS="-g")),
     "CMAKE_MODULE_LINKER_FLAGS lacks the platform fixture"),
    (checks.declared_as_promised, "a link kind whose flags were not read",
     declared_links(flags={"CMAKE_EXE_LINKER_FLAGS": DECLARED["links"]["flags"][
         "CMAKE_EXE_LINKER_FLAGS"]}), "CMAKE_SHARED_LINKER_FLAGS lacks the platform fixture"),
    (checks.declared_as_promised, "no link kind read from the cache",
     declared_links(kinds=[]), "no program or shared library link read"),
    (checks.declared_as_promised, "no fixture, no link judged",
     declared_links(fixture="", flags={}), None),
    (checks.declared_as_promised, "cppcheck's checks narrowed to warnings",
     analyser_run(1, ["/usr/bin/cppcheck", "--enable=warning", "--error-exitcode=1"]),
     "cppcheck runs cppcheck without ['--enable=all'], or with ['--enable=warning']"),
    (checks.declared_as_promised, "clang-tidy given checks of its own",
     analyser_run(0, ["/usr/bin/clang-tidy", "-p", "/b", "--quiet",
                      "--checks=-*,modernize-use-nullptr", "/s/main/cpuinfo.cpp"]),
     "with ['--checks=-*,modernize-use-nullptr'], which narrow"),
    (checks.declared_as_promised, "an option the table gives left out",
     analyser_run(0, ["/usr/bin/clang-tidy", "-p", "/b", "/s/main/cpuinfo.cpp"]),
     "runs clang-tidy without ['--quiet']"),
    (checks.declared_as_promised, "a linting build that runs no cppcheck",
     declared_analysers(runs=DECLARED["analysers"]["runs"][:1]),
     "the linting build runs no ['cppcheck'] of its table"),
    (checks.declared_as_promised, "a family its file enables that clang-tidy does not run",
     declared_analysers(listed=["bugprone-argument-comment"]),
     "enables no check of clang-analyzer-*, which its file enables"),
    (checks.declared_as_promised, "a family read as none",
     declared_analysers(families=[]), "clang-tidy's file enables no family of checks"),
    (checks.declared_as_promised, "a build that does not lint, and runs none",
     declared_analysers(runs=[], lint=False, families=[], listed=[]), None),
    (checks.declared_as_promised, "a pass pattern, which hides the status",
     declared_with("cpuinfo_test", PASS_REGULAR_EXPRESSION=["PASSED"]),
     "cpuinfo_test carries PASS_REGULAR_EXPRESSION"),
    (checks.declared_as_promised, "a skip turned into a pass",
     declared_with(LTO_SHAPE, SKIP_REGULAR_EXPRESSION=None, PASS_REGULAR_EXPRESSION=[": not built"]),
     f"{LTO_SHAPE} carries PASS_REGULAR_EXPRESSION"),
    (checks.declared_as_promised, "a test that must fail", declared_with("cpuinfo_test", WILL_FAIL=True),
     "cpuinfo_test carries WILL_FAIL"),
    (checks.declared_as_promised, "a skip where the suite reports none",
     declared_with("cpuinfo_test", SKIP_REGULAR_EXPRESSION=["Skipped"]),
     "cpuinfo_test may be skipped on ['Skipped'], where the suite allows no skip"),
    (checks.declared_as_promised, "the trap's skip widened",
     declared_with("emulator_traps_an_instruction_beyond_the_baseline",
                   SKIP_REGULAR_EXPRESSION=["not run"]),
     "may be skipped on ['not run'], where the suite allows ['^not run: ']"),
    (checks.declared_as_promised, "a skip on a test only beginning like the trap's",
     dict(DECLARED, tests=DECLARED["tests"] + [{
         "name": "emulator_traps_an_instruction_beyond_the_baseline_too", "command": JUDGE,
         "properties": {"SKIP_REGULAR_EXPRESSION": ["^not run: "]}}]),
     "emulator_traps_an_instruction_beyond_the_baseline_too may be skipped"),
    (checks.declared_as_promised, "the example's output unanchored",
     declared_command("example_prints_the_description",
                      JUDGE + ["--status=0", "--output-regex=processor description"]),
     "the example's expected output is not anchored at both ends"),
    (checks.declared_as_promised, "the trap expected as any failure",
     declared_command("emulator_traps_an_instruction_beyond_the_baseline",
                      JUDGE + ["--status=FAIL"]),
     "the trap check does not expect the trap's status 75"),
    (checks.declared_as_promised, "a partial run that need not fail",
     dict(DECLARED, tests=[dict(test, command=[a.replace("--status=FAIL", "--status=0")
                                               for a in test["command"]])
                           if test["name"] == PARTIAL[2]["name"] else test
                           for test in DECLARED["tests"]]),
     "cpuinfo_test has 0 tests that it fails under GTEST_TOTAL_SHARDS=2 GTEST_SHARD_INDEX=1"),
    (checks.faulty_module_caught, "the program passed", dict(FAULTY, status=0),
     "p --every-case passed with the faulty module"),
    (checks.faulty_module_caught, "the case named passed",
     dict(FAULTY, sections=[dict(FAULTY["sections"][0], verdict="OK")]),
     "A.b passed with the faulty module"),
    (checks.faulty_module_caught, "another case failed at that assertion", dict(FAULTY, test="A.c"),
     "A.c passed with the faulty module"),
    (checks.faulty_module_caught, "failed at another assertion",
     dict(FAULTY, assertion="calls.malloc_bytes"),
     "A.b failed, but not at the assertion named 'calls.malloc_bytes'"),
    (checks.faulty_module_caught, "the process died in it, run alone, its message on stderr",
     DIED, None),
    (checks.faulty_module_caught, "died in it among every case: stderr is no case's",
     dict(DIED, alone=False), "failed, but not at the assertion named"),
    (checks.faulty_module_caught, "naming no assertion", dict(FAULTY, assertion=""),
     "names no test or no assertion"),
    (checks.faulty_module_caught, "only a case beginning like the one named ran",
     dict(FAULTY, sections=[dict(FAULTY["sections"][0], test="A.bc")]), "A.b ran 0 times"),
    (checks.module_cases_named, "a module naming a case only beginning like one held",
     dict(MODULE_CASES, named=[dict(MODULE_CASES["named"][0], test="CpuString.Hel"),
                               MODULE_CASES["named"][1]]),
     "names cpuinfo_test's CpuString.Hel, which it does not hold"),
    (checks.declared_as_promised, "the example's output anchored at its start only",
     declared_command("example_prints_the_description",
                      JUDGE + ["--status=0", "--output-regex=^processor description"]),
     "the example's expected output is not anchored at both ends"),
    (checks.declared_as_promised, "a program's test only beginning like the program",
     dict(DECLARED, tests=[dict(test, name="cpuinfo_test_all") if test["name"] == "cpuinfo_test"
                           else test for test in DECLARED["tests"]]),
     "no GoogleTest program is run with --every-case"),
    (checks.compilers_read_one_target, "clang's line only beginning like gcc's",
     dict(READS, reads=[dict(READS["reads"][0], read=[ARMHF_READ + ",crc"])] + READS["reads"][1:]),
     f"clang reads {ARMHF_READ},crc, where gcc reads {ARMHF_READ}"),
    (checks.module_cases_named, "no program listed a case",
     dict(MODULE_CASES, cases={"cpuinfo_test": [], "assertion_test": []}),
     "no program listed a case"),
    (checks.module_cases_named, "a case named for another program",
     dict(MODULE_CASES, named=[dict(MODULE_CASES["named"][0], program="assertion_test"),
                               MODULE_CASES["named"][1]]),
     "cpuinfo_test: CpuString.Held is named by no faulty module"),
    (checks.compilers_read_one_target, "clang without v6k, as hex it was read as 0",
     dict(READS, reads=[dict(READS["reads"][0], read=["arm|hard|7|thumb2,vfp|Thumb-2"])]
          + READS["reads"][1:]),
     "clang reads arm|hard|7|thumb2,vfp|Thumb-2, where gcc reads arm|hard|7|thumb2,v6k,vfp|Thumb-2"),
    (checks.compilers_read_one_target, "the control read as the same target",
     dict(READS, reads=READS["reads"][:2] + [dict(READS["reads"][2],
                                                  read=READS["reads"][1]["read"])]),
     "the reading does not tell targets apart"),
    (checks.compilers_read_one_target, "a compiler that said nothing",
     dict(READS, reads=[dict(READS["reads"][0], read=[])] + READS["reads"][1:]),
     "clang said its target 0 times"),
    (checks.built_optimised_unless_told, "the module set the parent's build type",
     dict(DEFAULTS, parent_type="Release"),
     "the module set the parent's build type: 'Release', where the toolchain and the cache left ''"),
    (checks.built_optimised_unless_told, "a toolchain's cached build type, the parent's and the module's",
     dict(DEFAULTS, parent_type="Release", toolchain_type="Release"), None),
    (checks.built_optimised_unless_told, "a toolchain's cached Debug, the module built Release",
     dict(DEFAULTS, parent_type="Debug", toolchain_type="Debug"),
     "the toolchain's build type 'Debug' did not win"),
    (checks.built_optimised_unless_told, "a toolchain's cached build type, the parent's changed",
     dict(DEFAULTS, parent_type="Debug", toolchain_type="Release"),
     "the module set the parent's build type: 'Debug', where the toolchain and the cache left 'Release'"),
    (checks.built_optimised_unless_told, "a multi-config parent built Release too",
     dict(DEFAULTS, multi_parent=dict(DEFAULTS["multi_parent"], release=["/b/Release/x.o"])),
     "default configuration was changed"),
    (checks.decided_on_assert13, "found where the stand-in is built",
     dict(DECIDED, decision="1", decided=[{"variable": "ZORV_HAVE_ASSERT13", "exitCode": 0}]),
     "__assert13 found: '1', where this build's stand-in is: True"),
    (checks.decided_on_assert13, "found, as the C library has it",
     dict(DECIDED, decision="TRUE", stand_in=False,
          said=["-- cpuinfo: __assert13: the C library's own"],
          decided=[{"variable": "ZORV_HAVE_ASSERT13", "exitCode": 0}]), None),
    (checks.decided_on_assert13, "no decision at all", dict(DECIDED, decision=None),
     "holds no decision on __assert13"),
    (checks.decided_on_assert13, "a -NOTFOUND value read as not found",
     dict(DECIDED, decision="ZORV_HAVE_ASSERT13-NOTFOUND"), None),
    (checks.decided_on_assert13, "no exit code recorded",
     dict(DECIDED, decided=[{"variable": "ZORV_HAVE_ASSERT13"}]), "with exit code None"),
    (checks.decided_on_assert13, "CMake before 3.26, as it logs",
     dict(DECIDED, cmake_version=[3, 25, 1], decided=None, output_log=True), None),
    (checks.decided_on_assert13, "the last CMake before 3.26, at its last patch",
     dict(DECIDED, cmake_version=[3, 25, 99], decided=None, output_log=True), None),
    (checks.decided_on_assert13, "CMake 3.26 itself without its configure log",
     dict(DECIDED, cmake_version=[3, 26, 0], decided=None, output_log=True),
     "3.26 or later wrote no"),
    (checks.decided_on_assert13, "CMake past 3.26 without its configure log",
     dict(DECIDED, decided=None, output_log=True), "3.26 or later wrote no"),
    (checks.decided_on_assert13, "CMake before 3.26, the decision logged as an error",
     dict(DECIDED, cmake_version=[3, 25, 1], decided=None, output_log=True,
          error_lines=["Determining if ZORV_HAVE_ASSERT13 exists failed"]),
     "logged as an error in CMakeError.log"),
    (checks.c_library_takes_the_module_in, "unoptimised where the flag set says so",
     dict(C_LIBRARY, optimised="no", undefined=["malloc", "strlen"]), None),
    (checks.c_library_takes_the_module_in, "no flag set, the level not judged",
     dict(C_LIBRARY, optimised=None, undefined=["malloc", "strlen"]), None),
    (checks.c_library_takes_the_module_in, "no log where blhc reads none",
     dict(C_LIBRARY, blhc=False, logs=["make"]), None),
    (checks.c_library_takes_the_module_in, "a shared library from pkg-config",
     dict(C_LIBRARY, members=None, library="/b/libzorv_c.so"), None),
    (checks.c_library_takes_the_module_in, "no library built",
     dict(C_LIBRARY, library=None), "no library or no module objects"),
    (checks.c_library_takes_the_module_in, "another description printed",
     dict(C_LIBRARY, printed=dict(PRINTED, printed="")), "the downstream printed ''"),
    (checks.staged_package_names_its_place, "as staged", STAGED, None),
    (checks.staged_package_names_its_place, "a space escaped in the staged place",
     {"cflags": "-I/w/a\\ b/p/include/zorv_cpuinfo", "stage": "/w/a b",
      "both": "-I/w/a\\ b/p/include/zorv_cpuinfo -L/w/a\\ b/p/lib -lzorv_cpuinfo",
      "installed_prefix": "/p"}, None),
    (checks.staged_package_names_its_place, "a flag beside the include directory",
     dict(STAGED, cflags=f"-I{STAGE}/include/zorv_cpuinfo -DZORV"), "more than the include"),
    (checks.staged_package_names_its_place, "the prefix installed for",
     dict(STAGED, both="-I/zorv-cpuinfo-prefix/include/zorv_cpuinfo -lzorv_cpuinfo"),
     "does not name its own place"),
(checks.staged_package_names_its_place, "the prefix installed for beside the staged place",
     dict(STAGED, both=f"-I{STAGE}/zorv-cpuinfo-prefix/include/zorv_cpuinfo "
                       "-I/zorv-cpuinfo-prefix/include/zorv_cpuinfo -lzorv_cpuinfo"),
     "does not name its own place"),
    (checks.staged_package_names_its_place, "another place than the stage",
     dict(STAGED, both="-I/elsewhere/include/zorv_cpuinfo -lzorv_cpuinfo"),
     "does not name its own place"),
        (checks.staged_package_names_its_place, "nothing given",
     dict(STAGED, cflags="", both=""), "more than the include directory"),
    (checks.package_built_as_asked, "every core, where the caller asked nothing",
     dict(PACKAGE_BUILD, parallel={"steps": ["15"], "caller": None, "cores": "15"}), None),
    (checks.package_built_as_asked, "a host package, its objects not read as ARM",
     dict(PACKAGE_BUILD, target=None, wanted_target=None, multiarch="x86_64-linux-gnu"), None),
    (checks.package_built_as_asked, "a cross package for another target",
     dict(PACKAGE_BUILD, target="armhf"), "read as ARM target armhf, not armv8hf-neon"),
    (checks.package_built_as_asked, "an LTO build compiled without it, its option lost",
     dict(PACKAGE_BUILD, name="hardened-lto", lto=True),
     "hardened-lto: the module was compiled for link-time optimisation: [False]"),
    (checks.package_built_as_asked, "an LTO build compiled with it",
     dict(PACKAGE_BUILD, lto=True, flags=HARDENING + ["-flto=auto"],
          compiled=[["g++", *HARDENING, "-flto=auto", "-ffat-lto-objects", "-c", "x.cpp"]]), None),
    (checks.package_built_as_asked, "a plain build compiled for link-time optimisation",
     dict(PACKAGE_BUILD, compiled=[["g++", *HARDENING, "-flto=auto", "-c", "x.cpp"]]),
     "compiled for link-time optimisation: [True], where the build is for it: False"),
    (checks.package_built_as_asked, "a plain build that turns it off",
     dict(PACKAGE_BUILD, compiled=[["g++", *HARDENING, "-fno-lto", "-c", "x.cpp"]]), None),
    (checks.package_built_as_asked, "no multiarch triple", dict(PACKAGE_BUILD, multiarch=""),
     "gives no multiarch triple"),
    (checks.nocheck_builds_no_tests, "tests run", dict(NOCHECK, summaries=[[100, 0, 3]]),
     "ran tests [[100, 0, 3]]"),
    (checks.nocheck_builds_no_tests, "GoogleTest looked for",
     dict(NOCHECK, looked=["GTest_DIR"]), "looked for the tests' tools ['GTest_DIR']"),
    (checks.nocheck_builds_no_tests, "the tests left on", dict(NOCHECK, tests_setting="ON"),
     "set the tests ON"),
    (checks.refused_without_the_profile, "passed without the profile",
     dict(LACKING, checked={"status": 0, "said": []}), "passes dpkg-checkbuilddeps (0)"),
    (checks.refused_without_the_profile, "a program left on the PATH",
     dict(LACKING, on_path=["qemu-arm"]), "['qemu-arm'] are still on the PATH"),
    (checks.link_shape_built, "sanitized, nothing read", dict(SHAPE, sanitized=True, read=[]),
     None),
    (checks.link_shape_built, "a C++ parent, nothing declared",
     dict(SHAPE, declared=[], read=[]), None),
    (checks.builds_without_an_emulator, "a Debug build's archive",
     {"archives": ["libzorv_cpuinfo_debug.a"]}, None),
    (checks.stopped_at_configure, "stopped", {"cache": True, "generated": False}, None),
    (checks.stopped_at_configure, "not stopped", {"cache": True, "generated": True},
     "configure generated a build system"),
    (checks.stopped_at_configure, "never run", {"cache": False, "generated": False},
     "wrote no cache at all"),
    (checks.pkg_config_file_fits, "a file pkgconf warns of",
     dict(PC_FILE, meanings=[dict(pc_meaning("/w/usr"), validate={
         "status": 0, "said": ["Warning: Line 3 is malformed"]})]),
     "pkg-config --validate fails or warns (0) of /w/usr"),
    (checks.pkg_config_file_fits, "no multiarch directory under /usr",
     dict(PC_FILE, libdir="lib"), "GNUInstallDirs gave no multiarch directory"),
    (checks.pkg_config_file_fits, "another version given",
     dict(PC_FILE, modversion="1.0"), "the .pc gives version '1.0'"),
    (checks.pkg_config_file_fits, "the next major version taken",
     dict(PC_FILE, newer_status=0), "for the next major version"),
    (checks.pkg_config_file_fits, "another package found",
     dict(PC_FILE, found_dir="/usr/lib/cmake/zorv_cpuinfo"), "not the staged /usr package"),
    (checks.pkg_config_file_fits, "under a ', the prefix installed to",
     dict(PC_FILE, quoted=[{"where": "/w'/moved", "expected": "-I/w'/installed/include/x",
                            "given": "-I/w'/installed/include/x"}]), None),
    (checks.pkg_config_file_fits, "under a ', a moved prefix",
     dict(PC_FILE, quoted=[{"where": "/w'/moved", "expected": "-I/w'/installed/include/x",
                            "given": "-I/moved/include/x"}]), "not the absolute prefix"),
    (checks.pkg_config_file_fits, "an install under a $ that fails",
     dict(PC_FILE, dollar=dict(PC_FILE["dollar"], status=1)), "fails or does not warn"),
    (checks.host_package_skipped, "the target's package found, the modes kept",
     HOST_SKIPPED, None),
    (checks.host_package_skipped, "the host's package found",
     dict(HOST_SKIPPED, found=[{"package": "zorv_cpuinfo",
                                "directory": "/w/host/prefix/lib/cmake/zorv_cpuinfo"}]),
     "where the host's package comes first: zorv_cpuinfo found in /w/host/prefix"),
    (checks.host_package_skipped, "no host package to skip", dict(HOST_SKIPPED, host=None),
     "the host package records no target"),
    (checks.host_package_skipped, "the modes not kept by the project's toolchain file",
     dict(HOST_SKIPPED, said=HOST_SKIPPED["said"][:1]), "did not keep the user's modes"),
    (checks.host_package_skipped, "a user's toolchain file, its modes its own",
     dict(HOST_SKIPPED, said=HOST_SKIPPED["said"][:1], own_toolchain=False), None),
    (checks.flag_set_declared, "Debian's, read by blhc",
     {"name": "debian", "blhc": "yes", "cppflags": "-D_FORTIFY_SOURCE=2", "optimised": "yes",
      "blhc_program": "blhc"},
     None),
    (checks.flag_set_declared, "another's, not read",
     {"name": "cxxflags-O0", "blhc": "no", "cppflags": "", "optimised": "no",
      "blhc_program": ""}, None),
    (checks.flag_set_declared, "the row's own tools, read",
     {"name": "of the row's own tools", "blhc": "yes", "cppflags": None, "optimised": None,
      "blhc_program": "blhc"},
     None),
    (checks.flag_set_declared, "nothing declared",
     {"name": "debian", "blhc": "", "cppflags": "", "optimised": "yes",
      "blhc_program": ""},
     "blhc is '', neither yes nor no"),
        (checks.flag_set_declared, "blhc misspelt",
     {"name": "debian", "blhc": "Yes", "cppflags": "-D_FORTIFY_SOURCE=2", "optimised": "yes",
      "blhc_program": "b"},
     "blhc is 'Yes', neither yes nor no"),
    (checks.flag_set_declared, "CPPFLAGS apart, not read",
     {"name": "debian", "blhc": "no", "cppflags": "-D_FORTIFY_SOURCE=2", "optimised": "yes",
      "blhc_program": "b"},
     "blhc is no, where its CPPFLAGS are '-D_FORTIFY_SOURCE=2'"),
    (checks.flag_set_declared, "read, without CPPFLAGS apart",
     {"name": "x", "blhc": "yes", "cppflags": " ", "optimised": "yes",
      "blhc_program": "b"}, "blhc is yes, where"),
    (checks.flag_set_declared, "read, with no program to read it",
     {"name": "debian", "blhc": "yes", "cppflags": "-D_FORTIFY_SOURCE=2", "optimised": "yes",
      "blhc_program": ""},
     "names no blhc program"),
    (checks.flag_set_declared, "its optimisation not said",
     {"name": "debian", "blhc": "yes", "cppflags": "-D_FORTIFY_SOURCE=2", "optimised": "",
      "blhc_program": "blhc"}, "optimised is '', neither yes nor no"),
    (checks.flag_set_declared, "its optimisation misspelt",
     {"name": "cxxflags-O0", "blhc": "no", "cppflags": "", "optimised": "No",
      "blhc_program": ""}, "optimised is 'No', neither yes nor no"),
    (checks.faulty_modules_compiled_as_models, "each as its model", FAULTY_COMPILES, None),
    (checks.faulty_modules_compiled_as_models, "one without its model's definition",
     dict(FAULTY_COMPILES, faulty=[dict(FAULTY_COMPILES["faulty"][0], commands=[
         [word for word in FAULTY_COMMAND if word != "-DNDEBUG"]])] + FAULTY_COMPILES["faulty"][1:]),
     "faulty_module_check-dropped is compiled otherwise than cpuinfo_check_reachable"),
    (checks.faulty_modules_compiled_as_models, "one with a word of its own",
     dict(FAULTY_COMPILES, faulty=FAULTY_COMPILES["faulty"][:1] + [dict(
         FAULTY_COMPILES["faulty"][1], commands=[FAULTY_COMMAND + ["-O0"]])]),
     "faulty_module_stand-in-exits is compiled otherwise than assert13_recorder"),
    (checks.faulty_modules_compiled_as_models, "one configuration of two otherwise",
     dict(FAULTY_COMPILES, models=dict(FAULTY_COMPILES["models"], **{
         "cpuinfo_check_reachable|main/cpuinfo.cpp": [FAULTY_COMMAND, FAULTY_COMMAND + ["-O3"]]})),
     "faulty_module_check-dropped is compiled otherwise"),
    (checks.faulty_modules_compiled_as_models, "a model with no command read",
     dict(FAULTY_COMPILES, models=dict(FAULTY_COMPILES["models"], **{
         "assert13_recorder|platform/assert13.cpp": []})),
     "assert13_recorder has no compile command of platform/assert13.cpp"),
    (checks.faulty_modules_compiled_as_models, "none given, none read",
     dict(FAULTY_COMPILES, faulty=[], given=[]), "the faulty modules read: [], not once each"),
    (checks.program_ended_as_stated, "caught, the pattern across lines", CAUGHT, None),
    (checks.program_ended_as_stated, "passed, where it must fail", dict(CAUGHT, status=0),
     "it should have failed"),
    (checks.program_ended_as_stated, "failed at another test",
     dict(CAUGHT, stdout=CAUGHT["stdout"].replace("Size.Is50 (", "Size.Other (")),
     "standard output does not match"),
    (checks.program_ended_as_stated, "the status stated", ran(75, status="75"), None),
    (checks.program_ended_as_stated, "a launcher that could not start",
     dict(ran(checks.NOT_STARTED, stderr="No such file or directory: '/a'", status="7"),
          launcher=["/a", "dir/run"]), "the launcher ['/a', 'dir/run'] could not start"),
    (checks.program_ended_as_stated, "a launcher whose shell found no program",
     dict(ran(127, stderr="sh: 1: /a: not found", status="FAIL"), launcher=["sh", "-c", "/a"]),
     "could not start the program"),
    (checks.program_ended_as_stated, "no launcher, a program that ends with 127 as stated",
     ran(127, status="127"), None),
    (checks.program_ended_as_stated, "another status", ran(1, status="75"),
     "it should have ended with 75"),
    (checks.program_ended_as_stated, "killed by a signal, where any failure is stated",
     ran(-11, status="FAIL"), None),
    (checks.program_ended_as_stated, "nothing written, as ^$ says", ran(error="^$"), None),
    (checks.program_ended_as_stated, "a newline, where ^$ says nothing",
     ran(stderr="\n", error="^$"), "standard error does not match \"^$\""),
    (checks.program_ended_as_stated, "the last line, its newline and the end",
     ran(stdout="processor description: \"\"\n", output='^processor description: ""\n$'), None),
    (checks.program_ended_as_stated, "a line more after it",
     ran(stdout='processor description: ""\nmore\n', output='^processor description: ""\n$'),
     "standard output does not match"),
    (checks.program_ended_as_stated, "a class holding ] and $",
     ran(stdout="cost 5]", output="[]$]5"), "standard output does not match"),
    (checks.program_ended_as_stated, "a class holding ] and $, found",
     ran(stdout="cost 5]", output="5[]$]"), None),
(checks.program_ended_as_stated, "what standard error must say said on standard output",
     ran(1, stdout="out of memory", status="FAIL", error="out of memory"),
     "standard error does not match"),
        (checks.program_ended_as_stated, "either stream",
     ran(1, stderr="uninitvar", status="FAIL", any="uninitvar"), None),
    (checks.program_ended_as_stated, "neither stream",
     ran(1, stderr="other", status="FAIL", any="uninitvar"), "neither stream matches"),
(checks.program_ended_as_stated, "nothing written, where a text is stated",
     ran(1, status="FAIL", error="out of memory"), "standard error does not match"),
        (checks.program_ended_as_stated, "a pattern given empty", ran(output=""),
     "the output pattern is given empty"),
        (checks.misuse_is_stopped, "stopped, as GCC says it", diagnostics(), None),
    (checks.misuse_is_stopped, "stopped, as clang says it", diagnostics(errors=CLANG_DROPPED),
     None),
    (checks.misuse_is_stopped, "the misuse compiles", diagnostics(misused=0, errors=""),
     "is not stopped by unused-result"),
    (checks.misuse_is_stopped, "the misuse fails by another error",
     diagnostics(errors="error: 'FILE' undeclared [-Werror=implicit-function-declaration]\n"),
     "is not stopped by unused-result"),
    (checks.misuse_is_stopped, "the warning named only inside another",
     diagnostics(errors="error: x [-Werror=unused-result-extra]\n"),
     "is not stopped by unused-result"),
    (checks.misuse_is_stopped, "the correct caller does not compile", diagnostics(correct=1),
     "the correct caller does not compile"),
]


def judged(check, record, says):
    failures = check(record)
    if says is None:
        assert failures == [], f"{check.__name__} rejects a record it must pass: {failures}"
    else:
        assert any(says in failure for failure in failures), (
            f"{check.__name__} does not say '{says}' of it: {failures or 'it passes'}")


def perturbed_cases():
    for check, record, sites in SITES:
        yield pytest.param(check, record, None, id=f"{check.__name__}: as it passes")
        for number, (path, index, wrong, says) in enumerate(sites):
            # An item only beginning like the expected one is, unless a site
            # says otherwise, no more the item than one holding it inside.
            says = dict({"one only beginning like it": says.get("one only inside another")},
                        **says)
            assert sorted(says) == sorted(perturb.NAMES), f"{check.__name__}: {sorted(says)}"
            for name, changed in perturb.perturbed(record, path, index, wrong):
                yield pytest.param(check, changed, says[name],
                                   id=f"{check.__name__}: {'/'.join(map(str, path))}[{index}] "
                                      f"{name}")


@pytest.mark.parametrize("check, record, says", perturbed_cases())
def test_perturbed(check, record, says):
    judged(check, record, says)


@pytest.mark.parametrize("check, record, says",
                         [pytest.param(check, record, says, id=f"{check.__name__}: {name}")
                          for check, name, record, says in RECORDS])
def test_records(check, record, says):
    judged(check, record, says)


def test_every_check_has_its_cases():
    """Every verdict checks.py holds is among those given cases here."""
    verdicts = {name for name, value in vars(checks).items()
                if callable(value) and getattr(value, "__module__", "") == "checks"
                and name not in ("is_instrumentation", "rejected_by") and not name.startswith("_")}
    cased = {check.__name__ for check, _, _ in SITES} | {check.__name__ for check, *_ in RECORDS}
    assert verdicts == cased, f"checks without cases: {sorted(verdicts - cased)}"
    # Each is shown to pass a record too: a verdict that rejects everything
    # would otherwise pass its cases. A site's record is one it passes.
    passing = {check.__name__ for check, _, _ in SITES} | {
        check.__name__ for check, _, _, says in RECORDS if says is None}
    assert verdicts <= passing, f"checks never shown to pass a record: {sorted(verdicts - passing)}"


@pytest.mark.parametrize("record, says", [
    pytest.param(dict(FAULTY, assertion="calls.malloc_bytes"), None,
                 id="the control rejected at its assertion"),
    pytest.param(FAULTY, "did not reject the control", id="the control caught"),
    pytest.param(dict(FAULTY, status=0, sections=[dict(FAULTY["sections"][0], verdict="OK")]),
                 "did not reject the control", id="the control rejected for another reason")])
def test_a_control_is_rejected_for_its_own_reason(record, says):
    """A control passes only where its verdict rejects it, saying why it
    exists: rejected for another reason, or passed, it fails."""
    judged(checks.rejected_by(checks.faulty_module_caught, "but not at the assertion named"),
           record, says)


@pytest.mark.parametrize("failure, counts", [
    pytest.param("the header is not compiled as C 90, which the README promises", True,
                 id="the item named"),
    pytest.param("the header is not compiled as CXX 98, which the README promises", False,
                 id="another item beginning like it"),
    pytest.param("the header is not compiled as C++98", False, id="another item continuing it"),
    pytest.param("the header is not compiled as C", True, id="the item at the end")])
def test_a_control_counts_only_for_the_item_it_made_faulty(failure, counts):
    """A rejection counts for a control only where the failure names the
    item the control made faulty, matched whole."""
    def verdict(record):
        return [failure]
    said = checks.rejected_by(verdict, "the header is not compiled as C")({})
    assert (said == []) == counts, said


def test_perturbations_change_the_record():
    """Each perturbation makes a record other than the one it starts from."""
    record = {"items": ["a", "b"]}
    made = dict(perturb.perturbed(record, ("items",), 0, "z"))
    assert made == {"one fewer": {"items": ["b"]}, "a wrong one": {"items": ["z", "b"]},
                    "one only inside another": {"items": ["xa_y", "b"]},
                    "one only beginning like it": {"items": ["ax", "b"]},
                    "empty": {"items": []}, "a second one": {"items": ["a", "a", "b"]}}
    assert record == {"items": ["a", "b"]}


@pytest.mark.parametrize("output, tags", [
    pytest.param("E: libzorv-cpuinfo-dev: copyright-without-copyright-notice\n",
                 ["copyright-without-copyright-notice"], id="an error"),
    pytest.param("W: p: w-tag a detail\nI: p: i-tag\nP: p: p-tag\nX: p: x-tag\nC: p: c-tag\n",
                 ["w-tag", "i-tag", "p-tag", "x-tag", "c-tag"], id="every severity"),
    pytest.param("N: a note\nO: p: overridden-tag\nE: p: real-tag\n", ["real-tag"],
                 id="notes and overrides are no tags"),
    pytest.param("", [], id="nothing said"),
])
def test_lintian_tags(output, tags):
    assert [found["tag"] for found in built.lintian_tags(output)] == tags


# Beside the shared table, items a slip would let through generated: any
# name or path of the kind, none chosen by hand. Derandomised, so that a run
# is the same each time and keeps no examples beside the sources; no
# deadline, as a loaded machine is slow.
GENERATED = settings(max_examples=200, derandomize=True, deadline=None, database=None,
                     suppress_health_check=[HealthCheck.too_slow])
NAMES = st.from_regex(r"[A-Za-z_][A-Za-z0-9_]{0,24}", fullmatch=True)
ALLOWED = ["malloc", "strlen", "__assert13", "__aeabi_unwind_cpp_pr[0-9]"]


def allowed_by_hand(name):
    """ALLOWED read without a regular expression, so that the cases below do
    not choose their names with the matching the check itself does."""
    unwinder = "__aeabi_unwind_cpp_pr"
    return name in ALLOWED[:3] or (name.startswith(unwinder) and len(name) == len(unwinder) + 1
                                   and name[-1] in "0123456789")


@GENERATED
@given(NAMES.filter(lambda name: not allowed_by_hand(name)))
def test_any_name_not_allowed_is_rejected(name):
    record = {"needed": {"cpuinfo.o": ["malloc", name]}, "allowed": ALLOWED}
    judged(checks.needs_only_what_it_may, record, f"needs {name}, which")


@GENERATED
@given(NAMES.filter(lambda name: not name.startswith("_ZT")),
       st.sampled_from(["DEFAULT", "PROTECTED"]))
def test_any_definition_not_hidden_is_rejected(name, visibility):
    # No name of a sanitizer's type descriptors, which begin so, is made.
    record = {"symbols": [symbol(FEATURES), symbol(STRING), symbol(name, visibility)],
              "stand_in": False, "sanitized": True, "basis": "b"}
    judged(checks.hidden_definitions, record, f"{name} with {visibility} visibility")


@GENERATED
@given(st.sampled_from(["_ZTI", "_ZTS"]), st.from_regex(r"[A-Za-z0-9_]{0,20}", fullmatch=True))
def test_any_function_type_descriptor_of_a_sanitizer_passes(kind, body):
    """A sanitized build's function type descriptors (typeinfo and its name,
    of a function type: F...E) are its instrumentation, not the module's."""
    name = f"{kind}F{body}E"
    record = {"symbols": [symbol(FEATURES), symbol(STRING), symbol(name, "DEFAULT")],
              "stand_in": False, "sanitized": True, "basis": "b"}
    judged(checks.hidden_definitions, record, None)


@GENERATED
@given(st.lists(st.from_regex(r"[a-z0-9_.+-]{1,12}", fullmatch=True), min_size=1, max_size=4))
def test_any_path_outside_the_layout_is_rejected(parts):
    path = "/" + "/".join(["usr"] + parts)
    inside = path.startswith(("/usr/include/zorv_cpuinfo/", f"{LIBDIR}/", "/usr/share/doc/"))
    record = {"files": LAYOUT + [path], "libdir": LIBDIR}
    judged(checks.holds_the_readme_layout, record, None if inside else f"holds {path}, outside")


PATH_PARTS = st.lists(st.from_regex(r"[A-Za-z0-9_. +#'-]{1,10}", fullmatch=True), min_size=1,
                      max_size=4)


@GENERATED
@given(PATH_PARTS)
def test_any_directory_outside_the_prefix_is_rejected(parts):
    directory = "/" + "/".join(parts)
    record = dict(FOUND, found=[FOUND["found"][0], {"package": "zorv", "directory": directory}])
    under = directory.startswith("/w/parent/")
    judged(checks.found_under, record,
           None if under else f"zorv found in {directory}, not under")


@GENERATED
@given(st.from_regex(r"lib[a-z0-9_+-]{1,12}\.so(\.[0-9]{1,2})?", fullmatch=True))
def test_any_library_beside_the_c_library_is_rejected(need):
    record = dict(NEEDS, needed=[need, "libc.so.6"])
    base = need.split(".so")[0]
    if base in ("libc", "libzorv_fixture_libc"):
        says = None
    elif base in ("libstdc++", "libc++", "libsupc++", "libm"):
        says = f"needs a C++ runtime, {need}"
    else:
        says = f"needs {need}, not only the C library"
    judged(checks.needs_no_cxx_runtime, record, says)


@GENERATED
@given(NAMES, st.booleans())
def test_any_name_the_module_defines_exported_is_rejected(name, library):
    record = dict(LINKED, is_library=library, defined=[FEATURES, STRING, name],
                  exported=LINKED["exported"] + [name])
    judged(checks.linked_file_keeps_the_module_inside, record,
           f"exports {name}, which the module defines")


@GENERATED
@given(st.lists(st.from_regex(r"-[A-Za-z][A-Za-z0-9_=,.+-]{0,16}", fullmatch=True), min_size=1,
                max_size=3))
def test_any_maintainer_flag_left_out_is_rejected(flags):
    compiled = PACKAGE_BUILD["compiled"][0]
    record = dict(PACKAGE_BUILD, flags=HARDENING + flags)
    missing = [flag for flag in flags if flag not in compiled]
    judged(checks.package_built_as_asked, record,
           f"compiled without {missing}" if missing else None)


@GENERATED
@given(st.text(alphabet="0123456789abcdef", min_size=1, max_size=8))
def test_any_object_other_than_its_member_is_rejected(digest):
    record = dict(ARCHIVED, loose=[dict(ARCHIVED["loose"][0], digest=digest),
                                   ARCHIVED["loose"][1]])
    judged(checks.objects_as_the_archive, record,
           None if digest == "a" else "cpuinfo.cpp.o is not the archive's")


def test_packages_found():
    """A project's own lines of what it found, each in order; no other line."""
    output = ("-- found package zorv_cpuinfo in /w/a b/lib/cmake/zorv_cpuinfo\n"
              "note: -- found package zorv in /w/x\n"
              "-- found package zorv in /w/parent/lib/cmake/zorv\n"
              "-- found package zorv_cpuinfo in /w/c/lib/cmake/zorv_cpuinfo\n")
    assert built.packages_found(output) == [
        {"package": "zorv_cpuinfo", "directory": "/w/a b/lib/cmake/zorv_cpuinfo"},
        {"package": "zorv", "directory": "/w/parent/lib/cmake/zorv"},
        {"package": "zorv_cpuinfo", "directory": "/w/c/lib/cmake/zorv_cpuinfo"}]
    assert built.packages_found("") == []


def test_ctest_results():
    """ctest's own lines read as they stand, a skip's and a failure's too."""
    output = ("1/3 Test #2: a_test .........   Passed    0.05 sec\n"
              "2/3 Test #1: trap ...........***Skipped   0.03 sec\n"
              "3/3 Test #3: other ..........***Failed    1.20 sec\n"
              "\n67% tests passed, 1 tests failed out of 3\n"
              "-- cpuinfo: the compiler builds for ARMv7 hard-float Thumb-2 (thumb2,vfp), the ARM "
              "target armhf, so the tests run under qemu-arm -cpu cortex-a8 -L /usr/x\n"
              "-- cpuinfo: the compiler builds for ARMv6 hard-float ARM (v6k,vfp), so the tests "
              "run under qemu-arm -cpu arm1176 -L /usr/x\n")
    summaries, results = built.ctest_results(output)
    assert summaries == [[67, 1, 3]]
    assert [(found["test"], found["result"]) for found in results] == [
        ("a_test", "Passed"), ("trap", "Skipped"), ("other", "Failed")]
    assert built.cross_choices(output) == [["armhf", "cortex-a8"], [None, "arm1176"]]
