"""Flows built on configure cases (a directory each, see run_case.py): what a
parent, a user or a cross build is told at configure, and what the told
lines then build."""
import os
import shlex
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "lib"))
from flow import (Control, Within, cmake, expect, faulty_copy, files_under,  # noqa: E402
                  judged, needs_no_cxx_runtime, probe, run_configure_case)
import checks  # noqa: E402

CASES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def read_flow_file(case_dir):
    """flow.txt: the target a link shape builds, the parent's variable that
    takes the lines it is told, and the files it builds that must need no
    C++ runtime."""
    with open(os.path.join(case_dir, "flow.txt"), encoding="utf-8") as stream:
        return dict(line.split(" ", 1) for line in stream.read().splitlines() if line.strip())


def parent_link_shape(row, work, case):
    """One shape of a parent's target that links the module (a directory of
    link_shapes/). Told, the parent is stopped at configure with the whole
    message its files give; the lines it is told, added as they stand, make
    a configure that says nothing and a library that builds. Quiet, where
    CMake itself configures and links it, it builds. Either way it then
    installs. Where the row's toolchain links no link-time-optimised code,
    such shapes are not built."""
    case_dir = os.path.join(CASES, "link_shapes", case)
    flow = read_flow_file(case_dir)
    run_configure_case(row, case_dir, work)
    build, lines = os.path.join(work, "build"), ""
    told = os.path.exists(os.path.join(case_dir, "result.txt"))
    if told:
        # The lines the message gives, added where it says.
        with open(os.path.join(work, "stderr.txt"), encoding="utf-8") as stream:
            lines = "".join(re.findall(r"\n +[a-z_]+\([^\n]*\)", stream.read()))
        expect(lines, f"{case}: the message gives no line to add")
        with open(os.path.join(work, "fix.cmake"), "w", encoding="utf-8") as stream:
            stream.write(lines + "\n")
        build = os.path.join(work, "mended", "build")
        run_configure_case(row, case_dir, os.path.join(work, "mended"),
                           f"-D{flow['fix']}={os.path.join(work, 'fix.cmake')}", clean=True)
    if case.startswith("lto-") and not row["lto_links"]:
        return f"{case}: not built, as this toolchain links no link-time-optimised code"
    cmake(row, "--build", build, "--config", "Release")
    cmake(row, "--install", build, "--config", "Release", "--prefix", os.path.join(work, "prefix"))
    return check_link_shape(row, case, flow, build, lines)


def check_link_shape(row, case, flow, build, lines):
    """The shape's target built, and each file that flow.txt names after
    no-cxx-runtime (a C library's or program's, not an archive, which links
    nothing) read as needing no C++ runtime; all of them, and no other. The
    control: the same reading of a copy of the build without the target's
    files, which the verdict must reject."""
    record = link_shape_record(row, case, flow, build, read_runtime=True)
    name = re.escape(flow["target"])
    removed = faulty_copy(build, "target-removed")
    for path in files_under(removed, rf"(.*/)?(lib{name}\.so|lib{name}\.a|{name})"):
        os.remove(path)
    judged(checks.link_shape_built, record, control=Control(
        f"no {flow['target']} built", link_shape_record(row, case, flow, removed),
        "the target's files removed from a copy of the build"))
    read = record["read"]
    checked = f"; needing no C++ runtime: {read}" if read else ""
    if lines:
        return f"{case}: told, and mended by the lines given:{lines}{checked}"
    return f"{case}: not told, and built: {record['made']}{checked}"


def link_shape_record(row, case, flow, build, read_runtime=False):
    """The files of the shape's target in build, and those of them read for a
    C++ runtime (read_runtime: each judged as it is read)."""
    name = re.escape(flow["target"])
    made = files_under(build, rf"(.*/)?(lib{name}\.so|lib{name}\.a|{name})")
    declared = flow.get("no-cxx-runtime", "").split()
    read = []
    if not row["sanitized"]:
        for path in made:
            if os.path.basename(path) in declared:
                if read_runtime:
                    needs_no_cxx_runtime(row, path)
                read.append(os.path.basename(path))
    return {"case": case, "target": flow["target"], "made": [os.path.basename(path) for path in made],
            "declared": declared, "read": read, "sanitized": row["sanitized"]}


SYMBOL_CHECK = checks.SYMBOL_CHECK


def tests_find_assert13_apart_from_the_module(row, work):
    """The tests learn what the C library has on their own, apart from the
    module's decision (the cases of tests_find_assert13/): told nothing,
    configure says nothing on standard error and the symbol check passes;
    given the wrong decision, configure says so in one line with the
    settings to use, and the same check goes red; the setting holds on the
    next configure; and the tests, told what the line says, follow it."""
    wrong = "wrongly-on" if row["stand_in"] else "wrongly-off"
    checked = {}
    for case in ("told-nothing", wrong, f"{wrong}-tests-told"):
        run_configure_case(row, os.path.join(CASES, "tests_find_assert13", case),
                           os.path.join(work, case))
        build = os.path.join(work, case, "build")
        cmake(row, "--build", build, "--target", "zorv_cpuinfo")
        # A check that is not found fails, so that none can pass unrun. It
        # reads the module's object and runs nothing on the target: a cross
        # build's runner check, which only the whole build can run, is left out.
        runner = ("-FA", f"^{row['runner_fixture']}$") if row["runner_fixture"] else ()
        checked[case] = probe(row["ctest"], "--test-dir", build, "-R", f"^{SYMBOL_CHECK}$",
                              *runner, "--no-tests=error", "--output-on-failure")
    run_configure_case(row, os.path.join(CASES, "tests_find_assert13", f"{wrong}-held"),
                       os.path.join(work, f"{wrong}-held"))
    return check_tests_find_assert13(work, wrong, checked)


def check_tests_find_assert13(work, wrong, checked):
    with open(os.path.join(work, wrong, "stderr.txt"), encoding="utf-8") as stream:
        said = stream.read().splitlines()
    # The control within: the wrong decision's build, whose check must fail.
    judged(checks.tests_find_assert13_apart, {
        "wrong": wrong, "said": said,
        "checks": [{"case": case, "status": status, "said": (out + err).splitlines()}
                   for case, (status, out, err) in checked.items()]}, control=Within("checks"))
    return (f"told nothing, the tests agree with the module; {wrong}, they say so and go red, "
            "and say so again on the next configure; told as the line says, they follow it")


def install_export_setting_stops_configure(row, work):
    """ZORV_CPUINFO_INSTALL_EXPORT, set to any value (a case of
    refused_setting/ each: ON, OFF, empty), stops a parent's configure with
    the message that says what to link instead and how to remove it; removed
    as it says, the same build directory configures."""
    for value in ("on", "off", "empty"):
        run_configure_case(row, os.path.join(CASES, "refused_setting", value),
                           os.path.join(work, value))
        # The build as the refusal left it, the control's.
        faulty_copy(os.path.join(work, value), "stopped")
        cmake(row, "-U", "ZORV_CPUINFO_INSTALL_EXPORT", os.path.join(work, value, "build"))
    return check_configured(work, ("on", "off", "empty"))


def tests_in_a_parent_stop_configure(row, work):
    """ZORV_CPUINFO_BUILD_TESTS=ON in a parent (refused_setting/tests-on)
    stops its configure at once, with the message that names the setting
    and the command that runs the suite on the module alone; turned off as
    it says, the same build directory configures."""
    run_configure_case(row, os.path.join(CASES, "refused_setting", "tests-on"),
                       os.path.join(work, "tests-on"))
    faulty_copy(os.path.join(work, "tests-on"), "stopped")
    cmake(row, "-DZORV_CPUINFO_BUILD_TESTS=OFF", os.path.join(work, "tests-on", "build"))
    return check_configured(work, ("tests-on",))


def generated(build):
    """Whether configure generated a build system there (cmake.check_cache
    is written even by a configure that fails)."""
    return any(os.path.exists(os.path.join(build, name)) for name in ("Makefile", "build.ninja"))


def configured_record(work, cases, suffix=""):
    """Whether each case's build directory (under work/<case><suffix>) holds
    a generated build system."""
    return {"cases": list(cases), "builds": [{"case": case, "generated": generated(
        os.path.join(work, case + suffix, "build"))} for case in cases]}


def check_configured(work, cases):
    """Each case configures once the setting is removed. The control: the
    same reading of each build as the refusal left it, copied before the
    setting was removed, which the verdict must reject."""
    judged(checks.configured_once_removed, configured_record(work, cases), control=Control(
        "holds no build system", configured_record(work, cases, "-stopped"),
        "each build as the refusal left it"))
    return (f"stopped with its message for {', '.join(cases)}, and configures once removed as "
            "it says")


def cross_builds_without_emulator(row, work):
    """A cross build for a board needs no emulator, and builds; one that asks
    for tests without one, or for a target the module knows no emulator of,
    stops at configure and says why; so does one whose compiler cannot build
    the probe the target is read from, naming it and its arguments (the cases
    of cross_without_emulator/)."""
    for case in ("builds-without-tests", "stops-with-tests"):
        without_emulator_toolchain(row, os.path.join(work, case))
    for case in ("builds-without-tests", "stops-with-tests", "unknown-target", "probe-not-built"):
        run_configure_case(row, os.path.join(CASES, "cross_without_emulator", case),
                           os.path.join(work, case))
    cmake(row, "--build", os.path.join(work, "builds-without-tests", "build"))
    return check_cross_without_emulator(work)


def without_emulator_toolchain(row, work):
    """work/toolchain.cmake: the row's toolchain file, then no emulator. A
    toolchain file may set CMAKE_CROSSCOMPILING_EMULATOR itself, as an
    embedded build system's recipe file does, which hides the cache's: the
    case's own file, read after it, has the last word."""
    os.makedirs(work, exist_ok=True)
    expect(row["toolchain"], "a cross row without a toolchain file: no file to include")
    with open(os.path.join(work, "toolchain.cmake"), "w", encoding="utf-8") as stream:
        stream.write(f"include([==[{row['toolchain']}]==])\n"
                     "# The case's own setting, after the user's file.\n"
                     'set(CMAKE_CROSSCOMPILING_EMULATOR "")\n')


def archives_made(build):
    return [os.path.basename(path) for path in files_under(build, r"(.*/)?lib[^/]*\.a")]


def check_cross_without_emulator(work):
    """The build without tests made the module's archive. The control: the
    same reading of the build that asked for tests and stopped, which made
    none, and which the verdict must reject."""
    names = archives_made(os.path.join(work, "builds-without-tests", "build"))
    judged(checks.builds_without_an_emulator, {"archives": names}, control=Control(
        "made no archive of the module",
        {"archives": archives_made(os.path.join(work, "stops-with-tests", "build"))},
        "the build that stopped at configure"))
    return f"builds without an emulator ({names}); asking for tests without one stops configure"


def unknown_claim_stops_configure(row, work):
    """A row that claims what the matrix does not know (a claim misspelt,
    tests/rows/unknown_claim) stops at configure, naming the known ones,
    before the cases the claim names could drop unseen."""
    case = os.path.join(row["source"], "tests", "rows", "unknown_claim")
    run_configure_case(row, case, os.path.join(work, "unknown_claim"))
    return check_stopped(row, work)


def stopped_record(build):
    return {"cache": os.path.exists(os.path.join(build, "CMakeCache.txt")),
            "generated": generated(build)}


def check_stopped(row, work):
    """The configure stopped: a cache, no build system. The control: the same
    reading of the row's own build, which configured, and which the verdict
    must reject."""
    judged(checks.stopped_at_configure, stopped_record(os.path.join(work, "unknown_claim", "build")),
           control=Control("configure generated a build system", stopped_record(row["binary"]),
                           "the row's own build, which configured"))
    return "an unknown claim stops configure, naming the known ones"


def compilers_read_one_target(row, work, gcc):
    """The row's clang, given its target, and the GNU cross compiler of that
    triple (gcc), each given the row's flags, read as building the same
    target: the module's configure line is the same for both. The control:
    the GNU compiler given a floating-point unit more reads as another."""
    source = os.path.join(row["source"], "tests", "linking", "target_reading")
    common = ("-DCMAKE_SYSTEM_NAME=Linux", "-DCMAKE_SYSTEM_PROCESSOR=arm",
              "-DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY",
              f"-DZORV_CPUINFO_SOURCE_DIR={row['source']}")
    readings = {"clang": (f"-DCMAKE_CXX_COMPILER={shlex.split(row['tools']['CXX'])[0]}",
                          f"-DCMAKE_CXX_COMPILER_TARGET={row['compiler_target']}",
                          f"-DCMAKE_CXX_FLAGS={row['cxx_flags']}"),
                "gcc": (f"-DCMAKE_CXX_COMPILER={gcc}", f"-DCMAKE_CXX_FLAGS={row['cxx_flags']}"),
                "gcc-with-neon": (f"-DCMAKE_CXX_COMPILER={gcc}",
                                  f"-DCMAKE_CXX_FLAGS={row['cxx_flags']} -mfpu=neon-vfpv4")}
    record = {"reads": []}
    for name, options in readings.items():
        said = cmake(row, *common, *options, "-S", source, "-B", os.path.join(work, name),
                     unset=("CC", "CXX"))
        record["reads"].append({"compiler": name,
                                "read": re.findall(r"^-- target read: (.*)$", said, re.M)})
    # The control within: the compiler given another unit, read apart.
    judged(checks.compilers_read_one_target, record, control=Within("reads"))
    return f"read alike: {record['reads']}"
