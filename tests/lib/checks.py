"""The verdicts of the checks on what was built: each a plain function of a
record (what the work read, as plain data), which returns its failures, none
where the check holds. Each failure names what was expected, what was seen,
and where the expectation is kept. judge.py makes the records and applies
these; test_checks.py gives each the records it must pass and reject."""
import re

OPERATIONS = ("_zorv_get_cpu_features", "_zorv_get_cpu_string")
# What a sanitizer's instrumentation defines in every object, with default
# visibility, beside the module's own: UBSan's -fsanitize=function emits the
# type information of the functions' types (_ZTIFvvE, _ZTSFPcvE, ...).
INSTRUMENTATION = r"_ZT[IS]F[A-Za-z0-9_]*E"


def is_instrumentation(name):
    return re.fullmatch(INSTRUMENTATION, name) is not None


def _each_once(seen, wanted, what, kept=""):
    """The failure, where the names of the items read (seen) are not each
    of those wanted once, or none is wanted; none where they are."""
    if not wanted or sorted(seen) != sorted(wanted):
        return [f"{what}: {list(seen)}, not once each of {sorted(wanted)}{kept}"]
    return []


def hidden_definitions(record):
    """The module's global and weak symbols (record["symbols"]: name,
    visibility, section) that it defines are each hidden, but what a
    sanitizer adds where record["sanitized"]; it defines both operations;
    and __assert13 once where the build supplies the stand-in
    (record["stand_in"]), never where the C library has it (record["basis"]
    says why the build decided so)."""
    failures = []
    defined = [symbol for symbol in record["symbols"] if symbol["section"] != "UND"]
    for symbol in defined:
        if symbol["visibility"] in ("HIDDEN", "INTERNAL"):
            continue
        if record["sanitized"] and is_instrumentation(symbol["name"]):
            continue
        failures.append(f"the module defines {symbol['name']} with {symbol['visibility']} "
                        "visibility, so a library linking it exports it")
    names = [symbol["name"] for symbol in defined]
    failures += [f"the module does not define {operation}: it defines {names}"
                 for operation in OPERATIONS if operation not in names]
    expected = 1 if record["stand_in"] else 0
    if names.count("__assert13") != expected:
        failures.append(f"the module defines __assert13 {names.count('__assert13')} times, not "
                        f"{expected}: the C library {'lacks' if expected else 'has'} it "
                        f"({record['basis']})")
    return failures


def exports_none_of_the_module(record):
    """A shared library linking the module exports its entry
    (record["entry"]) and none of the names the module defines
    (record["module"]) among those its dynamic symbol table defines
    (record["exported"]), but what a sanitizer adds."""
    failures = []
    if not record["module"]:
        failures.append("the module's objects were read as defining nothing, so nothing "
                        "they define could be seen exported")
    for name in record["exported"]:
        if name in record["module"] and not (record["sanitized"] and is_instrumentation(name)):
            failures.append(f"the library exports {name}, which the module defines")
    if record["entry"] not in record["exported"]:
        failures.append(f"the library does not export its entry {record['entry']}: it exports "
                        f"{record['exported']}")
    return failures


def needs_only_what_it_may(record):
    """Every name the module's code leaves undefined (record["needed"], by
    file) is one of record["allowed"] (patterns, each matching a whole
    name: the list in tests/module/CMakeLists.txt), and malloc is among
    them, or the symbols were not read at all."""
    failures = []
    for path, names in record["needed"].items():
        for name in names:
            if not any(re.fullmatch(pattern, name) for pattern in record["allowed"]):
                failures.append(f"{path} needs {name}, which the module may not use: it may call "
                                f"only {record['allowed']} (tests/module/CMakeLists.txt)")
    if not any("malloc" in names for names in record["needed"].values()):
        failures.append(f"no object of the module needs malloc, so its symbols were not seen: "
                        f"{record['needed']}")
    return failures


def no_writable_data(record):
    """No file of the module's code (record["sections"], by file: name,
    size, flags) has a writable section with contents; and each has code,
    or its sections were not read."""
    failures = []
    if not record["sections"]:
        failures.append("no file of the module's code was read")
    for path, sections in record["sections"].items():
        for section in sections:
            if "W" in section["flags"] and section["size"] > 0:
                failures.append(f"{path} holds writable data in {section['name']} "
                                f"({section['size']} bytes): the module keeps no state")
        if not any("X" in section["flags"] and section["size"] > 0 for section in sections):
            failures.append(f"{path} has no code among its sections {sections}, so they were "
                            "not read as built")
    return failures


def refers_to_the_operations_as(record):
    """The caller compiled (record["compiled"]: status and errors), and its
    object refers to both operations (record["references"]: the global
    undefined symbols, name and visibility) with the visibility
    record["visibility"]."""
    if record["compiled"]["status"] != 0:
        return [f"the caller does not compile: {record['compiled']}"]
    seen = {(symbol["name"], symbol["visibility"]) for symbol in record["references"]}
    return [f"the caller does not refer to {operation} as {record['visibility']}: it refers to "
            f"{sorted(seen)}" for operation in OPERATIONS
            if (operation, record["visibility"]) not in seen]


def attributes_let_calls_go(record):
    """The caller compiled (record["compiled"]), its calls (record["declared"])
    are those of record["cases"], and each attribute (attribute, call) let the caller's
    optimiser drop the call it makes dead (no undefined name holds
    zorv_kept_<call>), while the control, declared without it, kept it (one
    holds zorv_control_kept_<call>); names are searched as text, as a C++
    caller's are mangled around it (record["undefined"])."""
    if record["compiled"]["status"] != 0:
        return [f"the caller does not compile: {record['compiled']}"]
    failures = []

    def refers_to(text):
        return any(text in name for name in record["undefined"])
    calls = sorted({call for _, call in record["cases"]})
    if calls != sorted(set(record["declared"])):
        failures.append(f"the cases check the calls {calls}, and the caller declares "
                        f"{sorted(set(record['declared']))} (judge.py RELIED_ON, against "
                        "tests/header/caller_relies_on_attributes.c)")
    for attribute, call in record["cases"]:
        if not refers_to(f"zorv_control_kept_{call}"):
            failures.append(f"the control kept no call {call}, so the check sees nothing: "
                            f"{record['undefined']}")
        if refers_to(f"zorv_kept_{call}"):
            failures.append(f"{attribute} did not let the optimiser drop the call {call}: "
                            f"{record['undefined']}")
    return failures


def misuse_is_stopped(record):
    """The correct caller compiles (record["correct"]: status and errors),
    and the misusing one (record["misused"]) fails by the warning
    record["warning"] names, not by another error."""
    failures = []
    if record["correct"]["status"] != 0:
        failures.append(f"the correct caller does not compile: {record['correct']['errors']}")
    name = record["warning"].replace("-Werror=", "")
    misused = record["misused"]
    # The diagnostic's own tag: [-Werror=name] from GCC, [-Werror,-Wname] from clang.
    tagged = re.search(rf"\[-Werror[=,](-W)?{re.escape(name)}\]", misused["errors"])
    if misused["status"] == 0 or not tagged:
        failures.append(f"the caller that misuses the description ({record['misuse']}) is not "
                        f"stopped by {name}: {misused}")
    return failures


def lintian_names_nothing(record):
    """lintian (record["status"]: 0 or 1, its own verdict) names no tag of the
    package (record["tags"]), and names the tag it must of a copy made with a
    slip (record["control"]: its status, tags and the tag expected), so that
    its tags were read."""
    failures = []
    control = record["control"]
    for said in (record, control):
        if said["status"] not in (0, 1):
            failures.append(f"lintian failed on {said.get('deb')} ({said['status']})")
    if control["expected"] not in [found["tag"] for found in control["tags"]]:
        failures.append(f"lintian did not name {control['expected']} of a copy made to have it "
                        f"({control.get('deb')}), so its tags went unread: {control['tags']}")
    failures += [f"lintian --pedantic says of the package: {found['tag']} {found['detail']}"
                 for found in record["tags"]]
    return failures


def holds_the_readme_layout(record):
    """Every file of the package (record["files"]) lies where the README
    says: the header's directory, the multiarch library directory
    (record["libdir"]), or the documents; and it holds the header."""
    prefixes = ("/usr/include/zorv_cpuinfo/", record["libdir"].rstrip("/") + "/",
                "/usr/share/doc/")
    failures = [f"the package holds {path}, outside the README's layout {list(prefixes)}"
                for path in record["files"] if not path.startswith(prefixes)]
    if "/usr/include/zorv_cpuinfo/main/cpuinfo.h" not in record["files"]:
        failures.append(f"the package holds no header: {record['files']}")
    return failures


def same_once_stripped(record):
    """The module's objects from two checkouts at other places
    (record["places"]) are the same objects, differ as built
    (record["built"]: each object's digest, by place) and are the same once
    stripped (record["stripped"])."""
    failures = []
    places = record["places"]
    if len(places) != 2 or places[0] == places[1]:
        return [f"the objects are compared from {places}, not from two checkouts"]
    built, stripped = record["built"], record["stripped"]
    names = [sorted(built.get(place, {})) for place in places]
    if names[0] != names[1] or not names[0]:
        failures.append(f"the two builds made other objects: {names}")
    if built.get(places[0]) == built.get(places[1]):
        failures.append("the objects are the same as built, where the README says link-time "
                        "optimisation makes them differ")
    differing = [name for name in names[0]
                 if stripped.get(places[0], {}).get(name) != stripped.get(places[1], {}).get(name)]
    if differing:
        failures.append(f"after the README's strip line, {differing} still differ between "
                        f"{places[0]} and {places[1]}")
    return failures


def inner_suite_ran_whole(record):
    """A package build's own suite ran, by dh_auto_test (record["dh_auto_test"]:
    the log names it), once (record["summaries"]: passed
    percent, failed, total) with every test passed; each test's line
    (record["results"]) is there, once, and passed, but those due to be
    skipped (record["due_skips"]: a core that runs every extension has no
    instruction to trap), which were; and a cross build's configure said
    once which target and core it chose (record["chosen"]), those
    record["wanted"] names (none: a host build)."""
    if not record["dh_auto_test"]:
        return ["dh_auto_test did not run"]
    failures = []
    summaries, results = record["summaries"], record["results"]
    if len(summaries) != 1 or summaries[0][:2] != [100, 0] or summaries[0][2] == 0:
        return [f"the package build's suite did not run once with every test passed: {summaries}"]
    total = summaries[0][2]
    names = [found["test"] for found in results]
    if len(names) != total or len(set(names)) != total or \
            {found["total"] for found in results} != {total}:
        failures.append(f"ctest's summary says {total} tests, its lines show {len(names)} "
                        f"({len(set(names))} names)")
    skipped = sorted(found["test"] for found in results if found["result"] == "Skipped")
    others = sorted(f"{found['test']} ({found['result']})" for found in results
                    if found["result"] not in ("Passed", "Skipped"))
    if skipped != sorted(record["due_skips"]) or others:
        failures.append(f"ctest skipped {skipped}, not {sorted(record['due_skips'])}, and "
                        f"reported {others}")
    if record["wanted"] is not None and record["chosen"] != [record["wanted"]]:
        failures.append(f"the cross configure chose (target, core) {record['chosen']}, not once "
                        f"{record['wanted']}")
    return failures


# The install flows' verdicts. Where a check reads what a command said, the
# record holds its lines as written.

def found_under(record):
    """Each package of record["packages"] was found (record["found"]: each
    package and the directory a project said it found it in) and only in an
    install under one of record["prefixes"], the one just made: not one a
    sysroot or the system holds from before."""
    failures = []
    prefixes = [prefix.rstrip("/") + "/" for prefix in record["prefixes"]]
    for package in record["packages"]:
        directories = [found["directory"] for found in record["found"]
                       if found["package"] == package]
        if not directories:
            failures.append(f"{package} was not found: the project found {record['found']}")
        failures += [f"{package} found in {directory}, not under "
                     f"{' or '.join(record['prefixes'])}" for directory in directories
                     if not directory.startswith(tuple(prefixes)) or not prefixes]
    return failures


def test_switches_followed(record):
    """The module configured with each of record["cases"] (its name, the
    switches given, and whether the tests are then built: TEST_SWITCHES in
    tests/linking/flows/install.py) lists tests exactly where they are built
    (record["seen"]: each case's name, ctest -N's total, and what its
    configures said on standard error), and no configure says a switch went
    unused."""
    cases = {case["name"]: case for case in record["cases"]}
    read = _each_once([seen["name"] for seen in record["seen"]], list(cases), "switches read",
                      " (TEST_SWITCHES, tests/linking/flows/install.py)")
    if read:
        return read
    failures = []
    for seen in record["seen"]:
        case = cases[seen["name"]]
        if (seen["listed"] > 0) != case["built_tests"]:
            failures.append(f"{case['given']}: ctest lists {seen['listed']} tests, where the "
                            f"tests should be built: {case['built_tests']} (TEST_SWITCHES, "
                            "tests/linking/flows/install.py)")
        if any("not used by the project" in line for line in seen["errors"]):
            failures.append(f"{case['given']}: configure says a switch went unused: "
                            f"{seen['errors']}")
    return failures


def _first_warning_line(lines):
    """The first line of the first CMake warning among lines, or None where
    it says nothing on the line after its heading (blank lines above what
    it says)."""
    for index, line in enumerate(lines[:-1]):
        if re.fullmatch(r"CMake Warning at .*\(message\):", line):
            return lines[index + 1].strip() or None
    return None


def told_how_to_export(record):
    """A static parent linking the installed module plainly is warned at
    configure (record["plain"]: what its configure said on standard error),
    from the warning's first line, that it links zorv::cpuinfo, and told the
    line to write (record["line"]) on a line of its own; a parent that
    links it so (record["told"]) is told nothing of zorv::cpuinfo. The plain
    parent's users then fail to find zorv::cpuinfo (record["plain_users"]:
    status and standard error), so that being told was needed; the told
    parent's users configure, build and print what the suite expects
    (record["told_users"]: status, printed, expected)."""
    failures = []
    line = record["line"]
    if not _first_warning_line(record["plain"]) or \
            "zorv, in " not in " ".join(" ".join(record["plain"]).split()):
        failures.append(f"the warning to a plain parent does not start on its first line, or "
                        f"does not name the parent: {record['plain']}")
    if line not in [said.strip() for said in record["plain"]]:
        failures.append(f"a static parent linking the module plainly is not told '{line}' on a "
                        f"line of its own: {record['plain']}")
    if any("zorv::cpuinfo" in said for said in record["told"]):
        failures.append(f"a parent linking it as told is still told: {record['told']}")
    users = record["plain_users"]
    if users["status"] == 0 or not any("zorv::cpuinfo" in said for said in users["errors"]):
        failures.append(f"the plain parent's users configure ({users['status']}), or fail for "
                        f"another reason, so being told proved nothing: {users['errors']}")
    users = record["told_users"]
    if users["status"] != 0 or users["printed"] != users["expected"]:
        failures.append(f"the told parent's users do not build and print {users['expected']!r} "
                        f"({users['status']}): {users['printed']!r} (the expected description "
                        "is kept in tests/lib/suite.cmake, zorv_expected_description)")
    return failures


def refuses_another_target(record):
    """The installed module's version file, handed each copy of the install
    (record["cases"]: its name, what it records otherwise, none or a key of
    record["other"], and the finding configure's status, its lines and the
    packages it said it found; record["expected"]: the cases' names, from
    TARGET_CASES in tests/linking/flows/install.py), has the copy as it
    stands found under its prefix, and refuses each other one, saying what
    it was built for against what the finding build is for."""
    read = _each_once([case["name"] for case in record["cases"]], record["expected"],
                      "cases run", " (TARGET_CASES, tests/linking/flows/install.py)")
    if read:
        return read
    failures = []
    other = record["other"]
    for case in record["cases"]:
        said = " ".join(" ".join(case["said"]).split())
        if case["change"] is None:
            if case["status"] != 0:
                failures.append(f"the install as it stands is not found ({case['status']}): "
                                f"{case['said']}")
            failures += found_under({"packages": ["zorv_cpuinfo"], "prefixes": [case["prefix"]],
                                     "found": case["found"]})
            continue
        recorded = {"processor": f"built for {other['processor']}, ",
                    "float_abi": f"float ABI {other['float_abi']}, where"}[case["change"]]
        if case["status"] == 0 or "considered but not accepted" not in said or \
                recorded not in said or "where this build is for" not in said:
            failures.append(f"{case['name']}: a package recording {case['change']} "
                            f"{other[case['change']]} is not refused with its reason "
                            f"({case['status']}): {case['said']}")
    return failures


def through_interface_told(record):
    """A static library reaching the installed module only through an
    INTERFACE library (record["through"]: its configure's status and
    standard error) is stopped, saying so, with the line to write
    (record["line"]) on a line of its own; with that line (record["told"])
    it configures."""
    failures = []
    line, through, told = record["line"], record["through"], record["told"]
    said = " ".join(" ".join(through["errors"]).split())
    if through["status"] == 0 or "only through the INTERFACE library deps" not in said or \
            line not in [text.strip() for text in through["errors"]]:
        failures.append(f"a library reaching the installed module through an INTERFACE library "
                        f"configures ({through['status']}), or is not told '{line}' on a line of "
                        f"its own: {through['errors']}")
    if told["status"] != 0 or any("INTERFACE library" in text for text in told["errors"]):
        failures.append(f"with the line it was told, the library is still stopped "
                        f"({told['status']}): {told['errors']}")
    return failures


def sub_build_keeps_the_emulator(record):
    """A cross build's sub-build records as its emulator
    (record["recorded"]: CMAKE_CROSSCOMPILING_EMULATOR, as a list) the one
    the row runs under (record["emulator"]), word for word."""
    if not record["emulator"] or record["recorded"] != record["emulator"]:
        return [f"the sub-build was given the emulator {record['recorded']}, where the row runs "
                f"under {record['emulator'] or 'none'}"]
    return []


# The verdicts every kind of flow shares.

# Where the README says the module's install puts each part: a pattern of
# the path from the prefix, given <libdir> and the archive's name.
# The objects lie as CMake lays out an object library's, under <libdir>.
OBJECTS_DIR = r"{libdir}/objects-[^/]+/zorv_cpuinfo/"
INSTALLED_PARTS = {
    "header": r"include/zorv_cpuinfo/main/cpuinfo\.h",
    "object": OBJECTS_DIR + r"main/cpuinfo\.cpp\.o",
    "package": r"{libdir}/cmake/zorv_cpuinfo/zorv_cpuinfoConfig\.cmake",
    "version file": r"{libdir}/cmake/zorv_cpuinfo/zorv_cpuinfoConfigVersion\.cmake",
    "export check": r"{libdir}/cmake/zorv_cpuinfo/zorv_cpuinfoExportCheck\.cmake",
    "archive": r"{libdir}/lib{archive}\.a",
    "pkg-config file": r"{libdir}/pkgconfig/zorv_cpuinfo\.pc",
}


def installed_where_the_readme_says(record):
    """Each part of the module lies where the README says (INSTALLED_PARTS)
    among the paths installed (record["installed"], from the prefix, given
    record["libdir"] and record["archive"]), and none under a __ directory
    (a source outside its target's directory gives one)."""
    installed = record["installed"]
    failures = [f"the module's install holds a __ directory: {path}" for path in installed
                if "__" in path.split("/")]
    for part, pattern in INSTALLED_PARTS.items():
        pattern = pattern.format(libdir=re.escape(record["libdir"]),
                                 archive=re.escape(record["archive"]))
        if not any(re.fullmatch(pattern, path) for path in installed):
            failures.append(f"the module's {part} is not at <prefix>/{pattern} (INSTALLED_PARTS, "
                            f"tests/lib/checks.py, as the README has it): {installed}")
    return failures


CXX_RUNTIMES = r"libstdc\+\+|libc\+\+|libsupc\+\+|libm"
CXX_RUNTIME_CODE = r"__gxx_personality_v0|__cxa_throw|__cxa_begin_catch|_ZN?St\w*"


def needs_no_cxx_runtime(record):
    """A library or program (record["file"]) needs no C++ runtime, nor the
    libm CMake names beside it (record["needed"]: its dynamic section's
    needs), and needs the C library; where record["only"] is a list, every
    other need is among it. A static one (no needs) carries the module
    (record["names"]: the names of its symbol table) and no C++ runtime
    code."""
    path, needs = record["file"], record["needed"]
    failures = []
    if needs:
        # A library's name before its .so and version numbers: a need that
        # only begins like libc's soname is not the C library.
        bases = [re.sub(r"\.so(\.[0-9]+)*$", "", need) for need in needs]
        for need, base in zip(needs, bases):
            if re.fullmatch(CXX_RUNTIMES, base):
                failures.append(f"{path} needs a C++ runtime, {need}: {needs}")
            elif base != "libc" and record["only"] is not None and need not in record["only"]:
                failures.append(f"{path} needs {need}, not only the C library and "
                                f"{record['only']}: {needs}")
        if "libc" not in bases:
            failures.append(f"{path} does not even need the C library: {needs}")
        return failures
    if "_zorv_get_cpu_string" not in record["names"]:
        failures.append(f"{path} is static and its symbols do not show the module: "
                        f"{record['names']}")
    failures += [f"{path} carries C++ runtime code: {name}" for name in record["names"]
                 if re.fullmatch(CXX_RUNTIME_CODE, name)]
    return failures


def stand_in_where_supplied(record):
    """What was read (record["what"]: the module's objects, an archive)
    defines __assert13 among record["names"] exactly where the build
    supplies the stand-in (record["stand_in"]), once."""
    count = record["names"].count("__assert13")
    expected = 1 if record["stand_in"] else 0
    if count != expected:
        return [f"{record['what']} defines __assert13 {count} times, where the tests expect the "
                f"stand-in: {record['stand_in']}"]
    return []


def blhc_passes_a_hardened_build(record):
    """blhc --all passes the build log (record["build"]: its status and
    lines), a program it linked (record["program"]) is position-independent,
    bound now and relro (record["hardening"]: which of those it is), and
    blhc misses the fortify flag taken out of the log (record["unfortified"]),
    so that it read a compile."""
    failures = []
    if record["build"]["status"] != 0:
        failures.append(f"blhc --all fails the build log ({record['build']['status']}): "
                        f"{record['build']['said']}")
    missing = [kind for kind in ("pie", "bind-now", "relro") if kind not in record["hardening"]]
    if missing:
        failures.append(f"{record['program']} is not position-independent, bound now and relro: "
                        f"it is {record['hardening']}")
    unfortified = record["unfortified"]
    if unfortified["status"] == 0 or \
            not any("CPPFLAGS missing" in line for line in unfortified["said"]):
        failures.append(f"blhc does not miss the fortify flag taken out of the log "
                        f"({unfortified['status']}), so it read no compile: {unfortified['said']}")
    return failures


# The builds of the module a library linking it is built against, and
# whether that library must then export both operations: by default none;
# with ZORV_CPUINFO_EXPORT_SYMBOLS, also under a toolchain file that forces
# the flags from the environment; with ZORV_INTERNAL defined in the flags,
# but not under that toolchain file, which drops them (the control that it
# forced them).
EXPORT_BUILDS = {"default": False, "option": True, "option-under-forced-flags": True,
                 "definition": True, "definition-under-forced-flags": False}


def exports_as_built(record):
    """A library linking the module exports its entry in each build
    (record["exported"]: each build's name and the names its dynamic symbol
    table defines); of the operations, none where the module was built by
    default, and both where it was built to export them (EXPORT_BUILDS)."""
    failures = []
    read = _each_once([found["build"] for found in record["exported"]], list(EXPORT_BUILDS),
                      "the builds read")
    if read:
        return read
    builds = {found["build"]: found["names"] for found in record["exported"]}
    for name, names in builds.items():
        if record["entry"] not in names:
            failures.append(f"{name}: the library exports not even its entry: {names}")
    for name, exports in EXPORT_BUILDS.items():
        operations = [operation for operation in OPERATIONS if operation in builds[name]]
        if not exports and operations:
            failures.append(f"{name}: the module built not to export, the library exports "
                            f"{operations}")
        if exports and operations != list(OPERATIONS):
            failures.append(f"{name}: the module built to export, the library exports only "
                            f"{operations}")
    return failures


def build_depends_as_needed(record):
    """The README's Build-Depends field (record["given"]: its entries, None
    where it is not one such field) names what the tests need, each as
    qualified as this machine's packages ask, in order, no more
    (record["needed"]: build_depends, tests/linking/flows/packaging.py)."""
    if record["given"] != record["needed"] or not record["needed"]:
        return [f"the README's Build-Depends (control-build-depends) gives {record['given']}, "
                f"where the tests need {record['needed']} (build_depends, "
                "tests/linking/flows/packaging.py)"]
    return []


def objects_as_the_archive(record):
    """The loose objects a CMake user links (record["loose"]: each one's
    name, digest and sections) are the archive's members (record["members"]:
    name and digest), as the distribution's strip left them: the same bytes,
    each with code and no debug information or link-time code; and the
    module's object still defines both operations (record["defined"])."""
    loose, members = record["loose"], record["members"]
    if not loose:
        return [f"no loose objects (OBJECTS_DIR, tests/lib/checks.py) beside the archive's "
                f"{members}"]
    failures = []
    names = sorted(found["name"] for found in loose)
    if names != sorted(member["name"] for member in members):
        failures.append(f"the loose objects {names} are not the archive's members "
                        f"{sorted(member['name'] for member in members)}")
    digests = {member["name"]: member["digest"] for member in members}
    for found in loose:
        if digests.get(found["name"]) != found["digest"]:
            failures.append(f"{found['name']} is not the archive's, as stripped: CMake and "
                            "pkg-config users would link different code (the README's "
                            "debian-strip line)")
        kept = [section for section in found["sections"]
                if section.startswith((".debug", ".gnu.lto_", ".gnu.debuglto_"))]
        if ".text" not in found["sections"] or kept:
            failures.append(f"{found['name']} keeps {kept} after the strip, or has no code: "
                            f"{found['sections']}")
    lost = [operation for operation in OPERATIONS if operation not in record["defined"]]
    if lost:
        failures.append(f"the stripped object no longer defines {lost}: {record['defined']}")
    return failures


# The other build systems' verdicts.

def linked_file_keeps_the_module_inside(record):
    """A file linked by another build system (record["file"]) exports none
    of the names the module's objects define (record["defined"]) among
    record["exported"]; a library (record["is_library"]) exports its entry
    (record["entry"]), a program imports something (record["imported"]),
    so that an empty table cannot pass. Where the file holds the module's
    code (record["holds_the_module"]) and the C library has __assert13
    (record["stand_in"] false), the file defines none of its own
    (record["assert13_sections"]: the section of each __assert13 in its
    symbol table) and imports the C library's where the module's code
    needs it (record["needed"])."""
    path, exported, imported = record["file"], record["exported"], record["imported"]
    failures = [f"{path} exports {name}, which the module defines" for name in exported
                if name in record["defined"]]
    if record["is_library"] and record["entry"] not in exported:
        failures.append(f"{path} does not export its entry {record['entry']}: {exported}")
    if not record["is_library"] and not imported:
        failures.append(f"{path} imports nothing, so its dynamic symbols were not read")
    if record["holds_the_module"] and not record["stand_in"]:
        if any(section not in ("UND", "ABS") for section in record["assert13_sections"]):
            failures.append(f"{path} defines an __assert13 where the C library has its own")
        if "__assert13" in record["needed"] and "__assert13" not in imported:
            failures.append(f"{path} does not import the C library's __assert13: {imported}")
    return failures


MAKE_RUNS = ("first", "unchanged", "header changed", "dry run")


def make_rebuilds_as_it_should(record):
    """The Make recipe, run in turn as MAKE_RUNS names (record["runs"]: each
    run's name, the compiler's command lines it ran, and the compiles make
    printed), decides on __assert13 once, by the first run; the first
    compiles the library's and the module's sources with the command line's
    flag (record["flag"]) and the module's include directory; nothing is
    compiled unchanged or on a dry run; the module is compiled again after
    its header changed; and the program prints what the suite expects
    (record["printed"], record["expected"])."""
    names = [run["name"] for run in record["runs"]]
    if names != list(MAKE_RUNS):
        return [f"make ran {names}, not {list(MAKE_RUNS)} (MAKE_RUNS, tests/lib/checks.py)"]
    failures = []
    if record["printed"] != record["expected"]:
        failures.append(f"the program printed {record['printed']!r}, where the suite expects "
                        f"{record['expected']!r} (tests/lib/suite.cmake, "
                        "zorv_expected_description)")
    runs = {run["name"]: run for run in record["runs"]}
    decided = [sum("has_assert13.cpp" in line for line in runs[name]["ran"]) for name in names]
    if decided != [1, 0, 0, 0]:
        failures.append(f"the __assert13 check ran, by make: {dict(zip(names, decided))} "
                        "(expected once, by the first)")
    first = runs["first"]["compiles"]
    for source in ("c_parent/library.c", "main/cpuinfo.cpp"):
        lines = [line for line in first if source in line]
        if not lines or not all({record["flag"], "-Icpuinfo"} <= set(line.split())
                                for line in lines):
            failures.append(f"{source} was compiled without the command line's "
                            f"{record['flag']} or -Icpuinfo: {lines or first}")
    idle = runs["unchanged"]["compiles"] + runs["dry run"]["compiles"]
    if not runs["first"]["ran"] or idle:
        failures.append(f"make compiled with nothing changed: {idle}")
    if not any("main/cpuinfo.cpp" in line for line in runs["header changed"]["compiles"]):
        failures.append(f"make did not rebuild the module after its header changed: "
                        f"{runs['header changed']['compiles']}")
    return failures


# The install flows' verdicts on what an install holds.

def prints_the_description(record):
    """A program (record["what"]) printed (record["printed"]) the
    description the suite expects (record["expected"])."""
    if record["printed"] != record["expected"]:
        return [f"{record['what']} printed {record['printed']!r}, where the suite expects "
                f"{record['expected']!r} (the expected description is kept in "
                "tests/lib/suite.cmake, zorv_expected_description)"]
    return []


def downstream_of_an_install(record):
    """The module's own install (record["kind"] "module") or a parent's:
    each downstream run printed what the suite expects (record["printed"]);
    a C++-only parent enabled C++ and not C (record["languages"]: CMake's
    files of each language enabled, None where the parent enables both);
    the module's install-only archive was built by the module's build alone
    (record["archives_built"]); and a parent's package files
    (record["package_files"]: path and text) name nothing of the module."""
    failures = []
    for said in record["printed"]:
        failures += prints_the_description(said)
    languages = record["languages"]
    if languages is not None and ("CMakeCXXCompiler.cmake" not in languages
                                  or "CMakeCCompiler.cmake" in languages):
        failures.append(f"a C++-only parent enabled: {languages}")
    module = record["kind"] == "module"
    if bool(record["archives_built"]) != module:
        failures.append(f"{record['kind']}: the module's install-only archive built: "
                        f"{record['archives_built']}")
    if not record["package_files"]:
        failures.append("no package installed")
    failures += [f"the parent's package file {found['path']} names the module"
                 for found in record["package_files"] if not module and "cpuinfo" in found["text"]]
    return failures


def parent_install_holds_the_module(record):
    """A static parent's one installed archive (record["archives"]) defines
    the module's operations and its own entry (record["code"]), and the
    stand-in exactly where the build supplies it (record["stand_in"]); a
    shared parent's one library (record["shared"]) exports its entry and
    nothing the module's objects define (record["module_defines"]) among
    record["exported"], but a sanitizer's instrumentation; the install
    (record["installed"]) holds nothing of the module's; and the parent's
    cache (record["cache"]: every name) holds the module's settings and none
    of those its suite makes (record["suite"]: read from the module's own
    build, none of them seen is no reading), but those the parent was
    given (record["given"])."""
    failures = []
    library, entry = record["library"], f"{record['library']}_description_length"
    if record["static"]:
        if len(record["archives"]) != 1:
            failures.append(f"not one lib{library}.a installed: {record['installed']}")
        failures += [f"lib{library}.a does not define {symbol}: {record['code']}"
                     for symbol in (*OPERATIONS, entry) if symbol not in record["code"]]
        failures += stand_in_where_supplied({"what": f"lib{library}.a", "names": record["code"],
                                             "stand_in": record["stand_in"]})
    else:
        if len(record["shared"]) != 1:
            failures.append(f"not one lib{library}.so installed: {record['installed']}")
        failures += [f"lib{library}.so exports {name}, which the module defines"
                     for name in record["exported"] if name in record["module_defines"]
                     and not (record["sanitized"] and is_instrumentation(name))]
        if entry not in record["exported"]:
            failures.append(f"lib{library}.so does not export its entry: {record['exported']}")
        if not record["module_defines"]:
            failures.append("the module's objects were read as defining nothing")
    stray = [path for path in record["installed"] if "cpuinfo" in path]
    if stray:
        failures.append(f"the parent's install holds the module's {stray}")
    names = record["cache"]
    if "ZORV_CPUINFO_BUILD_TESTS" not in names:
        failures.append(f"the parent's cache does not hold the module's settings: {names}")
    if not record["suite"]:
        failures.append("the suite's settings were read as none: its own build was not read")
    leaked = [name for name in names if name not in record["given"]
              and (name in record["suite"] or name.startswith("ZORV_TEST_"))]
    if leaked:
        failures.append(f"the parent's cache holds the suite's settings {leaked}: they belong "
                        "to the module's own build alone")
    return failures


PASSED_ON = ("INTERFACE_INCLUDE_DIRECTORIES", "INTERFACE_SOURCES")
# What else the module's own install may hold beside INSTALLED_PARTS: the
# package's other CMake files, and the module's other objects.
PACKAGE_FILES = (r"lib/cmake/zorv_cpuinfo/zorv_cpuinfo[A-Za-z]*(-[a-z]+)?\.cmake",
                 OBJECTS_DIR.format(libdir="lib") + r"(main|platform)/[A-Za-z0-9_]+\.cpp\.o")


def module_install_as_the_readme(record):
    """Each part of the module's own install lies where the README says
    (record["installed"], record["archive"]), and it holds nothing else but
    the package's CMake files and the module's objects; the installed header is
    main/cpuinfo.h as it stands (record["header"]: the text of each,
    installed first); and the exported target (record["exported_files"]:
    CMake's files of the export set) passes on its include directory and
    nothing but it and the objects (record["passed_on"]: PASSED_ON)."""
    failures = installed_where_the_readme_says({"installed": record["installed"], "libdir": "lib",
                                                "archive": record["archive"]})
    parts = [pattern.format(libdir="lib", archive=re.escape(record["archive"]))
             for pattern in INSTALLED_PARTS.values()] + list(PACKAGE_FILES)
    failures += [f"the module's install holds {path}, which is none of its parts "
                 "(INSTALLED_PARTS, PACKAGE_FILES)" for path in record["installed"]
                 if not any(re.fullmatch(pattern, path) for pattern in parts)]
    header = record["header"]
    if len(header) != 2 or header[0] != header[1]:
        failures.append(f"the installed header is not main/cpuinfo.h: {header}")
    if not record["exported_files"]:
        failures.append("no zorv_cpuinfoTargets*.cmake in the package")
    if "INTERFACE_INCLUDE_DIRECTORIES" not in record["passed_on"]:
        failures.append(f"the package gives no include directory: {record['passed_on']}")
    more = sorted(set(record["passed_on"]) - set(PASSED_ON))
    if more:
        failures.append(f"the package passes on more than its include directory and objects: "
                        f"{more}")
    return failures


# The install flows' verdicts on build types.

# Where a Debug install finds a .pc: its own archive's it replaces, the
# Release one's it keeps (cmake/ZorvPkgConfigFile.cmake).
STALE_KEPT = {"Debug-again": False, "Debug-then-Release": True, "Release-then-Debug": True}


def debug_and_release_share(record):
    """Debug and Release installed into one prefix, in either order
    (record["archives"]: each prefix's archive, the text installed and the
    text its build made): both archives are as their builds made them; a
    Debug install replaced the .pc naming its own archive and kept the
    Release one's (record["stale"]: each prefix, and whether a stale line
    stayed: STALE_KEPT); pkg-config gives the Release archive
    (record["pkg_config"]: each prefix's --libs-only-l); and each CMake
    user (record["users"]: its prefix, build type, mapping, the
    configuration it must link, and those of the objects it links) links
    that configuration's objects alone."""
    failures = []
    stale = {found["prefix"]: found["kept"] for found in record["stale"]}
    if stale != STALE_KEPT or len(record["stale"]) != len(STALE_KEPT):
        failures.append(f"a Debug install kept the .pc it found ({stale}), where it must replace "
                        "the one naming its own archive and keep the Release one's "
                        "(cmake/ZorvPkgConfigFile.cmake, STALE_KEPT)")
    prefixes = [name for name in STALE_KEPT if name != "Debug-again"]
    for archive in record["archives"]:
        if archive["installed"] != archive["made"]:
            failures.append(f"{archive['prefix']}: <libdir>/{archive['archive']} is not the "
                            "archive its build made")
    seen = sorted((archive["prefix"], archive["archive"]) for archive in record["archives"])
    wanted = sorted((prefix, archive) for prefix in prefixes
                    for archive in ("libzorv_cpuinfo.a", "libzorv_cpuinfo_debug.a"))
    if seen != wanted:
        failures.append(f"the archives compared are {seen}, not {wanted}")
    given = {found["prefix"]: found["libs"] for found in record["pkg_config"]}
    if sorted(given) != sorted(prefixes) or any(libs != "-lzorv_cpuinfo" for libs in given.values()):
        failures.append(f"pkg-config gives {given}, not the Release archive in each of {prefixes}")
    if not record["users"] or {user["prefix"] for user in record["users"]} != set(prefixes):
        failures.append(f"no CMake users read in each of {prefixes}")
    for user in record["users"]:
        if user["taken"] != [user["expected"]]:
            failures.append(f"{user['prefix']}: a user built '{user['build_type']}' (mapped: "
                            f"'{user['mapping']}') links the objects of {user['taken']}, not "
                            f"{user['expected']}")
    return failures


def built_optimised_unless_told(record):
    """The module built on its own (record["builds"]: each one's name, the
    build type its cache holds, and the command that compiled its source)
    with no build type is built as Release, with a Release build's command;
    a build type the user gave, empty on the command line or Debug in the
    environment, wins; a multi-config install's objects
    (record["multi_installed"]: each one's digest, and those of the
    Release build's objects of its name) are the Release ones; a parent's build type
    (record["parent_type"]) stays as the toolchain file and the cache given
    left it before any module ran (record["toolchain_type"], read from a
    project of nothing), and a build type that these give is the user's, which
    the module on its own keeps too; and a multi-config parent
    builds its first configuration, Debug, when asked for none
    (record["multi_parent"]: its default, its Debug and Release objects)."""
    failures = []
    read = _each_once([found["name"] for found in record["builds"]],
                      ["debug-from-environment", "empty", "release", "unset"], "the builds read")
    if read:
        return read
    builds = {found["name"]: (found["build_type"], found["command"])
              for found in record["builds"]}
    release = builds["release"][1]
    given = record["toolchain_type"]
    if not given and builds["unset"] != ("Release", release):
        failures.append(f"with no build type the module was built as {builds['unset']}, not with "
                        f"the command of a Release build: {release}")
    if given and (builds["unset"][0] != given or (builds["unset"][1] == release) != (given == "Release")):
        failures.append(f"the toolchain's build type '{given}' did not win: {builds['unset']}")
    for name, chosen in (("empty", ""), ("debug-from-environment", "Debug")):
        if builds[name][0] != chosen or builds[name][1] == release:
            failures.append(f"{name}: the user's build type '{chosen}' did not win: "
                            f"{builds[name]}")
    if not record["multi_installed"]:
        failures.append("the multi-config install holds no objects")
    for found in record["multi_installed"]:
        if found["release"] != [found["digest"]]:
            failures.append(f"{found['name']} is not the one Release object of its name")
    if record["parent_type"] != given:
        failures.append(f"the module set the parent's build type: '{record['parent_type']}', "
                        f"where the toolchain and the cache left '{given}'")
    parent = record["multi_parent"]
    if parent["default"] is not None or not parent["debug"] or parent["release"]:
        failures.append(f"a multi-config parent's default configuration was changed: {parent}")
    return failures


# CMake's own reading of a false value.
CMAKE_FALSE = ("", "0", "OFF", "NO", "FALSE", "N", "IGNORE", "NOTFOUND")


def _cmake_true(value):
    return value.upper() not in CMAKE_FALSE and not value.upper().endswith("-NOTFOUND")


# The first CMake that records every check in CMakeConfigureLog.yaml.
CONFIGURE_LOG_FROM = (3, 26)


def decided_on_assert13(record):
    """A parent configured with the archive-only try-compile type decided on
    __assert13 (record["decision"]: its cache's ZORV_HAVE_ASSERT13, None
    where it holds none) as the row is (record["stand_in"]: the C library
    lacks it), said which routine the module uses among record["said"]
    (its configure's lines), and logged it as the README says: with 3.26 and
    later (record["cmake_version"]), once in CMakeConfigureLog.yaml
    (record["decided"]: each result recorded for the variable, None where
    there is no such log) with the exit code of the decision; before, in
    CMakeOutput.log (record["output_log"]) and not as an error
    (record["error_lines"]: CMakeError.log's lines naming it)."""
    decision = record["decision"]
    if decision is None:
        return ["the parent's cache holds no decision on __assert13"]
    failures = []
    found = _cmake_true(decision)
    if found == record["stand_in"]:
        failures.append(f"with the archive-only try-compile type, __assert13 found: "
                        f"'{decision}', where this build's stand-in is: {record['stand_in']}")
    line = ("-- cpuinfo: __assert13: the module's hidden stand-in, as the C library has none"
            if record["stand_in"] else "-- cpuinfo: __assert13: the C library's own")
    if line not in record["said"]:
        failures.append(f"configure did not say \"{line}\": {record['said']}")
    decided = record["decided"]
    if decided is None:
        if record["cmake_version"] >= list(CONFIGURE_LOG_FROM):
            failures.append(f"CMake {'.'.join(map(str, CONFIGURE_LOG_FROM))} or later wrote no "
                            "CMakeConfigureLog.yaml")
        if not record["output_log"]:
            failures.append("CMake wrote no CMakeOutput.log")
        if record["error_lines"]:
            failures.append(f"the decision is logged as an error in CMakeError.log: "
                            f"{record['error_lines']}")
        return failures
    if len(decided) != 1:
        return failures + [f"CMakeConfigureLog.yaml records the decision {len(decided)} times, "
                           "not once"]
    code = decided[0].get("exitCode")
    if not isinstance(code, int) or isinstance(code, bool) or (code == 0) != found:
        failures.append(f"CMakeConfigureLog.yaml records the link with exit code {code}, where "
                        f"the decision is '{decision}'")
    return failures


def c_library_takes_the_module_in(record):
    """A C library built by another build system (record["build_system"],
    from record["source"], record["linkage"]) exists with the module's
    objects (record["library"], record["objects"]: their names); its
    program printed what the suite expects (record["printed"]); where its
    flag set is read by blhc (record["blhc"]) the build gave a log
    (record["logs"]: the names of those it gave); a static one taken in from
    the sources holds each of the module's objects among its members
    (record["members"], None where not read); and where a flag set was
    given, the module's code is optimised exactly where the set says
    (record["optimised"]: "yes", "no", or None where no set was given), as
    g++ folds the length check and calls no strlen (record["undefined"])."""
    failures = []
    if not record["library"] or not record["objects"]:
        failures.append(f"no library or no module objects: {record['library']} "
                        f"{record['objects']}")
    failures += prints_the_description(record["printed"])
    if record["blhc"] and "build.log" not in record["logs"]:
        failures.append(f"the flag set is read by blhc, but {record['build_system']} gave no log "
                        f"to read: {record['logs']}")
    if record["members"] is not None:
        failures += [f"the library does not hold the module's {name}: {record['members']}"
                     for name in record["objects"] if name not in record["members"]]
    if record["optimised"] is not None:
        optimised = "strlen" not in record["undefined"]
        if optimised != (record["optimised"] == "yes"):
            failures.append(f"the module's code is optimised: {optimised}, where it should be: "
                            f"{record['optimised']} (it calls: {record['undefined']})")
        if "malloc" not in record["undefined"]:
            failures.append(f"the module's code calls no malloc, so what it calls was not read: "
                            f"{record['undefined']}")
    return failures


def meson_setup_is_quiet(record):
    """meson setup (record["said"]: its lines) warns of nothing."""
    warned = [line for line in record["said"] if "WARNING" in line]
    if warned or not record["said"]:
        return [f"meson setup warns, or said nothing: {warned or record['said']}"]
    return []


def staged_package_names_its_place(record):
    """pkg-config gives the staged package's include directory, and nothing
    else for the compiler (record["cflags"]); with --libs, the staged place
    (record["stage"]), not the prefix it was installed for
    (record["installed_prefix"]), shell-escaped as given (record["both"])."""
    failures = []
    if not re.fullmatch(r"-I([\\].|[^ \\])+/include/zorv_cpuinfo *\n?", record["cflags"]):
        failures.append(f"pkg-config --cflags gives more than the include directory: "
                        f"{record['cflags']!r}")
    unescaped = re.sub(r"\\(.)", r"\1", record["both"])
    if not unescaped.startswith(f"-I{record['stage']}/") or \
            f"-I{record['installed_prefix']}" in record["both"]:
        failures.append(f"the staged package does not name its own place: {record['both']!r}")
    return failures


def subproject_follows_build_types(record):
    """A subproject's module is compiled at the optimisation level of the
    project's build type (record["builds"]: each build type, the level
    expected, and the -O options its command gives, last winning)."""
    failures = _each_once([found["build_type"] for found in record["builds"]],
                          ["debug", "release"], "the builds read")
    for found in record["builds"]:
        if not found["levels"] or found["levels"][-1] != found["expected"]:
            failures.append(f"a {found['build_type']} build compiles the module at "
                            f"{found['levels']}, not {found['expected']}")
    return failures


def subproject_carries_the_version(record):
    """The subproject's dependency carries the version the CMake project
    declares (record["declared"]; record["found"]: each version meson setup
    said it found, one at least), which the README's '>=1.0' takes and one major version
    up refuses, naming it (record["newer"]: status and lines)."""
    failures = []
    if not record["found"] or any(found != record["declared"] for found in record["found"]):
        failures.append(f"the subproject's dependency has version {record['found']}, where "
                        f"CMakeLists.txt declares {record['declared']}")
    newer = record["newer"]
    if newer["status"] == 0 or not any(record["declared"] in line for line in newer["said"]):
        failures.append(f"the subproject's {record['declared']} was taken for a newer major "
                        f"version ({newer['status']}): {newer['said']}")
    return failures


# The package flow's verdicts on each build.

def every_build_packaged(record):
    """Each of the row's package builds (record["wanted"]) made its package,
    in order, and no other (record["made"])."""
    if record["made"] != record["wanted"] or not record["wanted"]:
        return [f"built the packages {record['made']}, not each of {record['wanted']}"]
    return []


def package_built_as_asked(record):
    """A package build (record["name"]) ran on a multiarch host
    (record["multiarch"]); debhelper's build step ran make once, as parallel
    as the caller asked (record["parallel"]: make's -j of each build step,
    the caller's CMAKE_BUILD_PARALLEL_LEVEL or None, and the cores); the
    module's compiles (record["compiled"]: each one's words) took every
    flag the build's maintainer options give (record["flags"]); a cross
    package's objects read as the ARM target it was built for
    (record["target"] against record["wanted_target"], None for a host
    build); it compiled the module for link-time optimisation exactly where
    the build is for it (record["lto"]), whatever its options say; and it
    linked one example (record["examples"])."""
    failures = []
    name = record["name"]
    if not re.fullmatch(r"[a-z0-9_]+-linux-gnu[a-z]*", record["multiarch"]):
        failures.append(f"{name}: dpkg-architecture gives no multiarch triple: "
                        f"'{record['multiarch']}'")
    parallel = record["parallel"]
    if parallel["steps"] != [parallel["caller"] or parallel["cores"]]:
        failures.append(f"{name}: dh_auto_build ran make with -j {parallel['steps']}, not once "
                        f"with the caller's CMAKE_BUILD_PARALLEL_LEVEL ({parallel['caller']}), "
                        f"else every core ({parallel['cores']})")
    compiled = record["compiled"]
    missing = [flag for flag in record["flags"] if not all(flag in words for words in compiled)]
    if not compiled or not record["flags"] or missing:
        failures.append(f"{name}: the module was compiled without {missing} of its maintainer "
                        f"options' flags {record['flags']}: {compiled}")
    optimised = [any(word.startswith("-flto") and word != "-fno-lto" for word in words)
                 for words in compiled]
    if compiled and optimised != [record["lto"]] * len(compiled):
        failures.append(f"{name}: the module was compiled for link-time optimisation: "
                        f"{optimised}, where the build is for it: {record['lto']}")
    if record["wanted_target"] is not None and record["target"] != record["wanted_target"]:
        failures.append(f"{name}: the package's objects read as ARM target {record['target']}, "
                        f"not {record['wanted_target']} (cmake/toolchains/arm-targets.txt)")
    if len(record["examples"]) != 1:
        failures.append(f"{name}: the package build did not link one example: "
                        f"{record['examples']}")
    return failures


def nocheck_builds_no_tests(record):
    """Under nocheck, a package build ran no test (record["summaries"],
    record["results"]: ctest's lines), built no program but the example
    (record["programs"]), and looked for none of the tests' tools
    (record["looked"]: the cache's entries for them), its cache holding the
    module's tests off (record["tests_setting"])."""
    if record["summaries"] or record["results"] or \
            record["programs"] != ["examples/print_cpu_string"] or record["looked"] or \
            record["tests_setting"] != "OFF":
        return [f"under nocheck, the build ran tests {record['summaries']}, built the programs "
                f"{record['programs']} (the example alone is due), looked for the tests' tools "
                f"{record['looked']}, or set the tests {record['tests_setting']} (the README's "
                "debian-nocheck lines)"]
    return []


def refused_without_the_profile(record):
    """A machine lacking the tests' packages (record["lacking"]) fails
    dpkg-checkbuilddeps without the nocheck profile, naming each
    (record["checked"]: status and lines), and the build's PATH holds none of
    their programs (record["on_path"])."""
    failures = []
    checked = record["checked"]
    said = "\n".join(checked["said"])
    if checked["status"] == 0 or not record["lacking"] or \
            not all(package in said for package in record["lacking"]):
        failures.append(f"without nocheck, a dpkg database that lacks {record['lacking']} passes "
                        f"dpkg-checkbuilddeps ({checked['status']}): {checked['said']}")
    if record["on_path"]:
        failures.append(f"{record['on_path']} are still on the PATH of the build")
    return failures


# The configure cases' flows.

def link_shape_built(record):
    """A link shape's target built (record["made"]: the files of its name),
    and each file its flow.txt names after no-cxx-runtime
    (record["declared"]) was read for a C++ runtime (record["read"]), all
    of them and no other; a sanitized build reads none (record["sanitized"]),
    as a sanitizer's checks in C++ code use the C++ ABI's type information."""
    failures = []
    if not record["made"]:
        failures.append(f"{record['case']}: no {record['target']} built")
    if not record["sanitized"] and sorted(record["read"]) != sorted(record["declared"]):
        failures.append(f"{record['case']}: read {sorted(record['read'])} for a C++ runtime, "
                        f"where its flow.txt names {sorted(record['declared'])} "
                        f"(no-cxx-runtime), among what it built: {record['made']}")
    return failures


SYMBOL_CHECK = "module_defines_only_hidden_symbols"


def tests_find_assert13_apart(record):
    """The module's symbol check (record["checks"]: each case's ctest status
    and lines) passes where the tests were told nothing or told as the line
    says, and fails on the wrong decision (record["wrong"]), naming
    __assert13; configure said so in one line (record["said"])."""
    wrong = record["wrong"]
    read = _each_once([run["case"] for run in record["checks"]],
                      ["told-nothing", wrong, f"{wrong}-tests-told"], "the check ran in")
    if read:
        return read
    runs = {run["case"]: run for run in record["checks"]}
    failures = []
    for case in ("told-nothing", f"{wrong}-tests-told"):
        run = runs[case]
        if run["status"] != 0 or not any(re.fullmatch(r"100% tests passed, 0 tests failed out "
                                                      r"of [1-9]\d*", line)
                                         for line in run["said"]):
            failures.append(f"{case}: {SYMBOL_CHECK} does not pass ({run['status']}): "
                            f"{run['said']}")
    if len(record["said"]) != 1:
        failures.append(f"{wrong}: configure said it in {len(record['said'])} lines, not one: "
                        f"{record['said']}")
    run = runs[wrong]
    if run["status"] == 0 or not any("the module defines __assert13" in line
                                     for line in run["said"]):
        failures.append(f"{wrong}: {SYMBOL_CHECK} did not fail on it ({run['status']}): "
                        f"{run['said']}")
    return failures


def configured_once_removed(record):
    """Each case's build directory (record["builds"]: its case, and whether
    it holds a build system) configured once the setting was removed as the
    message says; every case of record["cases"] was read."""
    failures = _each_once([found["case"] for found in record["builds"]], record["cases"],
                          "the builds read")
    failures += [f"{found['case']}: the build directory holds no build system once configured"
                 for found in record["builds"] if not found["generated"]]
    return failures


def builds_without_an_emulator(record):
    """A cross build with no emulator and no tests made its archives
    (record["archives"]), the module's among them."""
    if not any(re.fullmatch(r"libzorv_cpuinfo(_debug)?\.a", name) for name in record["archives"]):
        return [f"the cross build without an emulator made no archive of the module: "
                f"{record['archives']}"]
    return []


def stopped_at_configure(record):
    """A configure that must stop ran (record["cache"]: it wrote a cache) and
    generated no build system (record["generated"])."""
    if not record["cache"] or record["generated"]:
        return [f"configure generated a build system, or wrote no cache at all: {record}"]
    return []


def pkg_config_file_fits(record):
    """The installed pkg-config file names the right directories however
    the module is installed (record, as pkg_config_file_fits_every_install
    in tests/linking/flows/other_build_systems.py reads it):
    - under /usr, a multiarch library directory (record["libdir"]), the
      objects under it (record["usr_objects"]), and -I/usr/include/zorv_cpuinfo
      -l<archive> (record["usr_flags"]);
    - each install's archive and .pc where the README says
      (record["layouts"]: each install's files, from its root and libdir);
    - every -I and -L pkg-config gives (record["paths"]) one directory, as
      the shell reads it, that holds the header or the archive; under a ',
      the absolute prefix installed to (record["quoted"]);
    - the odd prefix named from the file's own place (record["odd"]);
    - the version the project declares (record["declared"]), which
      pkg-config gives (record["modversion"]) and refuses one major version
      up (record["newer_status"]), as find_package does, naming it
      (record["find_package"]), which found the staged /usr package
      (record["found_dir"], record["usr_package_dir"]);
    - each file valid and a static link given no more than a shared one
      (record["meanings"]);
    - an install under a $ warned of (record["dollar"])."""
    failures = []
    libdir, archive = record["libdir"], record["archive"]
    if not re.fullmatch(r"lib/[a-z0-9_]+-linux-gnu[a-z]*", libdir or ""):
        failures.append(f"GNUInstallDirs gave no multiarch directory under /usr: '{libdir}'")
    if not record["layouts"]:
        failures.append("no install's layout read")
    for layout in record["layouts"]:
        failures += [f"no <libdir>/{held} ({layout['libdir']}) in {layout['where']}: "
                     f"{layout['files']}"
                     for held in (f"lib{archive}.a", "pkgconfig/zorv_cpuinfo.pc")
                     if f"{layout['libdir']}/{held}" not in layout["files"]]
    under = OBJECTS_DIR.format(libdir=re.escape(libdir or ""))
    objects = record["usr_objects"]
    if not objects or not all(re.match(under, path) for path in objects):
        failures.append(f"installed under /usr, objects lie outside {under} (OBJECTS_DIR, "
                        f"tests/lib/checks.py): {objects}")
    if record["usr_flags"] != ["-I/usr/include/zorv_cpuinfo", f"-l{archive}"]:
        failures.append(f"installed under /usr, pkg-config gives {record['usr_flags']}, not "
                        f"-I/usr/include/zorv_cpuinfo -l{archive}")
    if not record["paths"]:
        failures.append("no directory pkg-config gives was read")
    for path in record["paths"]:
        if not path["unescaped"].startswith(f"-{path['letter']}") or not path["holds"]:
            failures.append(f"pkg-config {path['option']} from {path['where']} gives "
                            f"'{path['given']}', no directory that holds {path['held']}")
    for quoted in record["quoted"]:
        if quoted["given"] != quoted["expected"]:
            failures.append(f"under a ', pkg-config --cflags from {quoted['where']} gives "
                            f"'{quoted['given']}', not the absolute prefix installed to")
    odd = record["odd"]
    if odd["expected"] not in odd["lines"]:
        failures.append(f"the file does not name the prefix as {odd['expected']}: {odd['lines']}")
    declared = record["declared"]
    if record["modversion"] != declared:
        failures.append(f"the .pc gives version '{record['modversion']}', the project declares "
                        f"'{declared}'")
    if record["newer_status"] == 0:
        failures.append(f"pkg-config takes version {declared} for the next major version")
    failures += _each_once([found["asked"] for found in record["find_package"]], ["0.9", "2"],
                           "find_package was asked for")
    for found in record["find_package"]:
        if found["status"] == 0 or not any(declared in line for line in found["said"]):
            failures.append(f"find_package(zorv_cpuinfo {found['asked']}) took version "
                            f"{declared} ({found['status']}), or did not say it found it: "
                            f"{found['said']}")
    if not (record["found_dir"] or "").startswith(record["usr_package_dir"]):
        failures.append(f"find_package(zorv_cpuinfo 1) found {record['found_dir']}, not the "
                        f"staged /usr package {record['usr_package_dir']}")
    if not record["meanings"]:
        failures.append("no file's meaning read")
    for meaning in record["meanings"]:
        validated = meaning["validate"]
        if validated["status"] != 0 or validated["said"]:
            failures.append(f"pkg-config --validate fails or warns ({validated['status']}) of "
                            f"{meaning['where']}: {validated['said']}")
        if not meaning["shared"].startswith("-") or meaning["static"] != meaning["shared"]:
            failures.append(f"pkg-config --static --libs gives '{meaning['static']}', --libs "
                            f"'{meaning['shared']}', from {meaning['where']}: a static link must "
                            "need no more than the archive (cmake/zorv_cpuinfo.pc.in)")
    dollar = record["dollar"]
    warning = "pkg-config hands to its users' shells unescaped"
    if dollar["status"] != 0 or warning not in " ".join(" ".join(dollar["said"]).split()):
        failures.append(f"an install under a $ fails or does not warn of it "
                        f"({dollar['status']}): {dollar['said']}")
    return failures


MODES_KEPT = "-- find root path modes: PROGRAM=BOTH LIBRARY=BOTH INCLUDE=BOTH PACKAGE=BOTH"


def host_package_skipped(record):
    """A cross downstream, offered the host's package first
    (record["host"]: what it records it was built for, None where it holds
    no package), found the target's under record["target_prefix"]
    (record["found"]) and printed what the suite expects
    (record["printed"]); where the toolchain file is the project's own
    (record["own_toolchain"]), it kept the user's find-root modes, as
    configure said (record["said"]: its lines; MODES_KEPT)."""
    failures = prints_the_description(record["printed"])
    host = record["host"]
    if not host or not host.get("processor") or not host.get("pointer size"):
        failures.append(f"the host package records no target it was built for: {host}")
    failures += [f"the cross downstream, where the host's package comes first: {failure}"
                 for failure in found_under({"packages": ["zorv_cpuinfo"],
                                             "prefixes": [record["target_prefix"]],
                                             "found": record["found"]})]
    if record["own_toolchain"] and MODES_KEPT not in record["said"]:
        failures.append(f"the project's toolchain file did not keep the user's modes: "
                        f"{record['said']}")
    return failures


def flag_set_declared(record):
    """A flag set (record["name"]; tests/linking/CMakeLists.txt, flag_sets)
    says whether blhc reads it, yes or no (record["blhc"]); it does exactly
    where the set gives CPPFLAGS apart, as dpkg-buildflags does, a Debian
    package build's (record["cppflags"]; None for the row's own tools, which
    give none apart); the row names a blhc program to read it with
    (record["blhc_program"]); and the set says whether it optimises the
    module, yes or no (record["optimised"]; None for the row's own tools,
    whose optimisation the row's build type gives), so that the build's
    optimisation is judged."""
    name, asked = record["name"], record["blhc"]
    if asked not in ("yes", "no"):
        return [f"flag set {name}: blhc is {asked!r}, neither yes nor no "
                "(tests/linking/CMakeLists.txt, flag_sets)"]
    failures = []
    if record["cppflags"] is not None and (asked == "yes") != bool(record["cppflags"].strip()):
        failures.append(f"flag set {name}: blhc is {asked}, where its CPPFLAGS are "
                        f"'{record['cppflags']}' (tests/linking/CMakeLists.txt, flag_sets)")
    if asked == "yes" and not record["blhc_program"]:
        failures.append(f"flag set {name} is read by blhc, but the row file names no blhc program")
    if record["cppflags"] is not None and record["optimised"] not in ("yes", "no"):
        failures.append(f"flag set {name}: optimised is {record['optimised']!r}, neither yes nor "
                        "no, so the build's optimisation goes unjudged "
                        "(tests/linking/CMakeLists.txt, flag_sets)")
    return failures


# A program run as a test states how it must end and what it must write.

def _cmake_regex(pattern):
    """A CMake regular expression as Python's re reads it: its . matches a
    newline too, and its $ only the end of the text."""
    read, index, in_class = [], 0, False
    while index < len(pattern):
        character = pattern[index]
        if character == "\\" and index + 1 < len(pattern):
            read.append(pattern[index:index + 2])
            index += 2
            continue
        if character == "[" and not in_class:
            in_class = True
            read.append(character)
            index += 1
            if pattern[index:index + 1] == "^":
                read.append("^")
                index += 1
            if pattern[index:index + 1] == "]":
                read.append("\\]")
                index += 1
            continue
        if character == "]" and in_class:
            in_class = False
        read.append(r"\Z" if character == "$" and not in_class else character)
        index += 1
    return re.compile("".join(read), re.DOTALL)


# A program's status where its command could not be started at all.
NOT_STARTED = "not started"
# The status a shell gives a command it cannot find (127) or run (126).
SHELL_COULD_NOT_RUN = (126, 127)


def program_ended_as_stated(record):
    """A program (record["command"]) ended as record["expected"]["status"]
    says (a number, or FAIL for any failure: record["status"]), and what it
    wrote (record["stdout"], record["stderr"]) matches each pattern given,
    a CMake regular expression (record["expected"]: "output", "error", "any"
    for either stream), none of them given empty, which would match
    anything; record["kept"] says where the expectation is kept."""
    expected = record["expected"]
    kept = f" (what is expected: {record['kept']})" if record.get("kept") else ""
    said = (f"{record['command']!r} ended with {record['status']}; stdout: "
            f"{record['stdout']!r}; stderr: {record['stderr']!r}{kept}")
    empty = [name for name in ("output", "error", "any") if expected.get(name) == ""]
    if empty:
        return [f"the {' and '.join(empty)} pattern is given empty, so it would match any "
                f"output: give the text to find, or ^$ for none{kept}"]
    failures = []
    launcher = record.get("launcher") or []
    if launcher and (record["status"] == NOT_STARTED or (
            record["status"] in SHELL_COULD_NOT_RUN
            and str(expected["status"]) not in {str(code) for code in SHELL_COULD_NOT_RUN})):
        # Apart from a program that ran and could not see the build tree: the
        # launcher (its words as the list gives them) never ran it.
        failures.append(f"the launcher {launcher!r} could not start the program: each word of "
                        "the list (CMAKE_CROSSCOMPILING_EMULATOR, ZORV_TEST_WRAPPER) must be one "
                        f"argument, a path with a space in it one word: {said}")
    if expected["status"] == "FAIL":
        if record["status"] == 0:
            failures.append(f"it should have failed: {said}")
    elif str(record["status"]) != str(expected["status"]):
        failures.append(f"it should have ended with {expected['status']}: {said}")
    for name, text in (("output", record["stdout"]), ("error", record["stderr"]),
                       ("any", record["stdout"] + record["stderr"])):
        pattern = expected.get(name)
        if pattern is not None and not _cmake_regex(pattern).search(text):
            where = "neither stream matches" if name == "any" else \
                f"standard {name} does not match"
            failures.append(f"{where} \"{pattern}\": {said}")
    return failures


def compilers_read_one_target(record):
    """Two compilers given the same flags (record["reads"]: each compiler's
    name and the target lines its configure said), clang and gcc, read as
    one target, each said once; gcc-with-neon, the control, as another."""
    read = _each_once([found["compiler"] for found in record["reads"]],
                      ["clang", "gcc", "gcc-with-neon"], "the compilers read")
    if read:
        return read
    lines = {found["compiler"]: found["read"] for found in record["reads"]}
    failures = [f"{name} said its target {len(said)} times: {said}"
                for name, said in lines.items() if len(said) != 1]
    if failures:
        return failures
    if lines["clang"] != lines["gcc"]:
        failures.append(f"clang reads {lines['clang'][0]}, where gcc reads {lines['gcc'][0]} "
                        "of the same flags")
    if lines["gcc-with-neon"] == lines["gcc"]:
        failures.append(f"gcc given NEON more reads the same target, {lines['gcc'][0]}: the "
                        "reading does not tell targets apart")
    return failures


def faulty_modules_compiled_as_models(record):
    """Each faulty module (record["faulty"]: its name, its model, its source
    and its compile commands, each as words without the source and what it
    writes) is compiled exactly as its model compiles that source
    (record["models"]: by model|source), one command for each of the
    model's (a multi-config build's, one a configuration); every module
    given (record["given"]: their names) read once."""
    failures = _each_once([module["name"] for module in record["faulty"]], record["given"],
                          "the faulty modules read")
    for module in record["faulty"]:
        model = record["models"].get(f"{module['model']}|{module['source']}")
        if not model:
            failures.append(f"{module['model']} has no compile command of {module['source']}, "
                            f"to hold faulty_module_{module['name']} to")
        elif module["commands"] != model:
            failures.append(f"faulty_module_{module['name']} is compiled otherwise than "
                            f"{module['model']}: {module['commands']} against {model}")
    return failures


def _says_whole(says, failure):
    """Whether the failure says that, matched whole: not the start or the end
    of a longer name (C is not said by 'C++ 98' or 'CXX 98')."""
    before = r"(?<![\w+#])" if re.match(r"[\w+#]", says) else ""
    after = r"(?![\w+#])" if re.search(r"[\w+#]$", says) else ""
    return re.search(before + re.escape(says) + after, failure) is not None


def rejected_by(check, says):
    """The verdict on a control: the record, made faulty in the way check
    exists to catch, must be rejected by it, with a failure that says that,
    the item it names matched whole."""
    def control(record):
        failures = check(record)
        if not any(_says_whole(says, failure) for failure in failures):
            return [f"{check.__name__} did not reject the control with '{says}': "
                    f"{failures or 'it passed'}"]
        return []
    control.__name__ = f"{check.__name__}_rejects_its_control"
    control.__doc__ = f"{check.__name__} rejects its control, saying '{says}'."
    return control


def faulty_module_caught(record):
    """A test program linked with a faulty module (record["command"]) fails,
    and the case it is named for (record["test"]) is where: that case failed
    or the process died inside it (record["sections"]: each case's name,
    what it wrote and its verdict, as GoogleTest's output gives them), and
    what it wrote there holds the assertion named (record["assertion"];
    where it ran alone, its standard error too). A failure of another case,
    or at another assertion, is not the fault caught."""
    kept = f" (what is expected: {record['kept']})" if record.get("kept") else ""
    test, assertion = record["test"], record["assertion"]
    if not test or not assertion:
        return [f"the faulty module names no test or no assertion: '{test}', '{assertion}'{kept}"]
    failures = []
    if record["status"] == 0:
        failures.append(f"{' '.join(record['command'])} passed with the faulty module{kept}")
    found = [section for section in record["sections"] if section["test"] == test]
    if len(found) != 1:
        return failures + [f"{test} ran {len(found)} times, not once: "
                           f"{[section['test'] for section in record['sections']]}{kept}"]
    section = found[0]
    if section["verdict"] == "OK":
        failures.append(f"{test} passed with the faulty module{kept}")
        return failures
    text = section["text"] + (record["stderr"] if record["alone"] else "")
    if assertion not in text:
        failures.append(f"{test} failed, but not at the assertion named '{assertion}': "
                        f"{text!r}{kept}")
    return failures


def module_cases_named(record):
    """Every case of each test program (record["cases"]: its cases, as the
    program lists them) is named by a faulty module that it catches
    (record["named"]: each module, its program and its test), or is exempt
    for the reason given (record["exempt"]); and each module names a case
    its program holds."""
    failures = []
    if not any(record["cases"].values()):
        return ["no program listed a case"]
    exempt = {entry["test"] for entry in record["exempt"]}
    named = {(entry["program"], entry["test"]) for entry in record["named"]}
    for program, cases in record["cases"].items():
        for case in cases:
            if case not in exempt and (program, case) not in named:
                failures.append(f"{program}: {case} is named by no faulty module, and is not "
                                "exempt: add one it catches (tests/module/faulty_module/)")
    for entry in record["named"]:
        if entry["test"] not in record["cases"].get(entry["program"], []):
            failures.append(f"{entry['module']} names {entry['program']}'s {entry['test']}, "
                            "which it does not hold")
    return failures


# What a test may declare beyond its command: a pattern of skips only where
# the suite says the test reports one (the trap check where no instruction
# can trap; an LTO link shape the toolchain cannot link), by name.
SKIPPABLE = {r"emulator_traps_an_instruction_beyond_the_baseline": "^not run: ",
             # Behind a runner that passes no environment, as its probe says.
             r"[a-z_]+_fails_with_gtest_[a-z0-9_]+": "^not run: ",
             r"linking_parent_is_(told_at_configure|left_alone)_lto-.+": ": not built, as "}
# What makes ctest ignore a test's status, or pass a failure.
STATUS_HIDING = ("PASS_REGULAR_EXPRESSION", "WILL_FAIL", "SKIP_RETURN_CODE")
# The partial runs every GoogleTest program must fail under, as its
# environment gives them: a filter that runs nothing, no repeat, a shard.
PARTIAL_RUNS = (("GTEST_FILTER=-*",), ("GTEST_REPEAT=0",),
                ("GTEST_TOTAL_SHARDS=2", "GTEST_SHARD_INDEX=1"))
TRAP_STATUS = "75"
# The spellings of each standard's -std= a compiler takes, by the two digits
# CMake's compile features give it (C89 is CMake's C 90), strict or GNU.
STANDARD_SPELLINGS = {
    "C": {"90": ("c89", "c90", "iso9899:1990", "gnu89", "gnu90"), "99": ("c99", "c9x", "gnu99"),
          "11": ("c11", "c1x", "gnu11"), "17": ("c17", "c18", "gnu17", "gnu18"),
          "23": ("c2x", "c23", "gnu2x", "gnu23")},
    "CXX": {"98": ("c++98", "c++03", "gnu++98", "gnu++03"), "11": ("c++11", "c++0x", "gnu++11"),
            "14": ("c++14", "c++1y", "gnu++14"), "17": ("c++17", "c++1z", "gnu++17"),
            "20": ("c++20", "c++2a", "gnu++20"), "23": ("c++23", "c++2b", "gnu++23", "gnu++2b"),
            "26": ("c++26", "c++2c", "gnu++26", "gnu++2c")}}


def _standard_year(digits):
    """The year of a standard's two digits: 89 and 90 the last century's."""
    return (1900 if int(digits) >= 80 else 2000) + int(digits)


def _header_standards_promised(standards):
    """The failures, where the header was not compiled (standards["compiled"]:
    each language's -std= values, as the build's commands give them) as each
    standard the README promises (standards["promised"]: each language's
    first and last, as it says them) that the compiler knows
    (standards["known"]: its compile features' digits); each range the
    promise names (standards["ranges"], counted apart) read."""
    failures = [f"the compiler's {language} features read as {digits!r}, no standard's digits"
                for language, read in standards["known"].items() for digits in read
                if not digits.isdigit()]
    for language, (first, last) in standards["promised"].items():
        known = [digits for digits in standards["known"].get(language, []) if digits.isdigit()
                 and _standard_year(first) <= _standard_year(digits) <= _standard_year(last)]
        if not known:
            failures.append(f"the compiler knows no {language} standard of those the README "
                            f"promises, {first} to {last}: {standards['known'].get(language)}")
        compiled = standards["compiled"].get(language, [])
        for digits in known:
            spellings = STANDARD_SPELLINGS[language].get(digits, ())
            if not any(flag in spellings for flag in compiled):
                failures.append(f"the header is not compiled as {language} {digits}, which the "
                                f"README promises and the compiler knows: -std= {compiled}")
    if not standards["promised"]:
        failures.append("the README promises no standards")
    # Each range the promise names, counted apart, must be one read, once.
    read = []
    for said in standards["ranges"]:
        found = re.fullmatch(r"(C|C\+\+)([0-9]+) to \1([0-9]+)", said)
        language = {"C": "C", "C++": "CXX"}[found.group(1)] if found else None
        if not found or standards["promised"].get(language) != [found.group(2), found.group(3)]:
            failures.append(f"the README promises {said!r}, which was not read as promised: "
                            f"{standards['promised']}")
        read.append(language)
    if sorted(filter(None, read)) != sorted(standards["promised"]):
        failures.append(f"the README promises {len(standards['ranges'])} ranges of standards "
                        f"({standards['ranges']}), and {len(standards['promised'])} were read: "
                        f"{standards['promised']}")
    return failures


def _fixture_joins_every_link(links):
    """The failures, where the platform fixture (links["fixture"]: its
    library, '' where the build has none) is not in the flags of each kind
    of link CMake has (links["kinds"]: CMAKE_<KIND>_LINKER_FLAGS as its cache
    names them, an archive's none) as configure left them for the tests
    (links["flags"]: by name)."""
    if not links["fixture"]:
        return []
    failures = [f"{name} lacks the platform fixture {links['fixture']}: "
                f"{links['flags'].get(name)!r}" for name in links["kinds"]
                if links["fixture"] not in (links["flags"].get(name) or "")]
    if not any(name.startswith(("CMAKE_EXE_", "CMAKE_SHARED_")) for name in links["kinds"]):
        failures.append(f"no program or shared library link read: {links['kinds']}")
    # Read apart, the two must name the same kinds: a kind the cache's
    # reading missed would go unjudged.
    failures += [f"{name}, which the tests' directory has, is not among the kinds read from the "
                 f"cache: {links['kinds']}" for name in links["flags"]
                 if name != "CMAKE_STATIC_LINKER_FLAGS" and name not in links["kinds"]]
    return failures


# Options that narrow what an analyser looks at, beyond what its table gives.
NARROWING = r"--?checks(=.*)?|--config(-file)?(=.*)?|--enable=.*|--disable=.*"


def _analysers_as_stated(analysers):
    """The failures, where a declared run of an analyser (analysers["runs"]:
    its test and command) lacks an option its table gives
    (analysers["table"]) or takes one that narrows what it looks at
    (NARROWING) that the table does not give; where a linting build
    (analysers["lint"]) runs no analyser of the table; or where clang-tidy,
    as it runs, enables no check of a family its file enables
    (analysers["families"], analysers["listed"])."""
    failures = []
    if len(analysers["table"]) != analysers["table_lines"]:
        failures.append(f"the analysers' table has {analysers['table_lines']} lines, and "
                        f"{len(analysers['table'])} analysers were read: {sorted(analysers['table'])}")
    for run in analysers["runs"]:
        stated = analysers["table"].get(run["analyser"], [])
        missing = [option for option in stated if option not in run["command"]]
        narrowing = [argument for argument in run["command"][1:]
                     if re.fullmatch(NARROWING, argument) and argument not in stated]
        if missing or narrowing:
            failures.append(f"{run['test']} runs {run['analyser']} without {missing}, or with "
                            f"{narrowing}, which narrow what it looks at "
                            "(tests/lint/analysers.txt)")
    if analysers["lint"]:
        ran = {run["analyser"] for run in analysers["runs"]}
        unrun = sorted(set(analysers["table"]) - ran)
        if unrun or not analysers["table"]:
            failures.append(f"the linting build runs no {unrun or 'analyser'} of its table")
        if not analysers["families"]:
            failures.append("clang-tidy's file enables no family of checks, as read")
        failures += [f"clang-tidy, as it runs, enables no check of {family}-*, which its file "
                     f"enables: {len(analysers['listed'])} checks listed"
                     for family in analysers["families"]
                     if not any(check.startswith(family + "-") for check in analysers["listed"])]
        # And the other way, so that a family the file's reading missed shows.
        stray = [check for check in analysers["listed"]
                 if not any(check.startswith(family + "-") for family in analysers["families"])]
        if stray:
            failures.append(f"clang-tidy runs {stray[:3]}, of no family its file enables as read: "
                            f"{analysers['families']}")
    return failures


def tests_timed_by_kind(record):
    """Every test (record["tests"]: name, labels, timeout, and why it
    configures or builds, '') has one kind among its labels, of those the
    README's table times (record["timeouts"]), and that kind's timeout times
    the scale of the launcher that runs the program test (record["scale"]);
    one that configures or builds has a building kind (BUILDING_KINDS); and
    the listing holds the check itself and the program test
    (record["self_listed"], record["program_listed"]), or it proves nothing."""
    failures = []
    if not record["tests"]:
        return ["ctest lists no tests, so there is nothing to prove"]
    if not record["self_listed"]:
        failures.append(f"{record['self']} is not among the {len(record['tests'])} tests listed, "
                        "so the listing proves nothing")
    if not record["program_listed"]:
        failures.append(f"ctest does not list {record['program']}, whose launcher sets the scale")
    for test in record["tests"]:
        kinds = sorted({label for label in test["labels"] if label in record["timeouts"]})
        if len(kinds) != 1:
            failures.append(f"{test['name']}: not one kind of test among its labels "
                            f"{test['labels']}")
            continue
        wanted = record["timeouts"][kinds[0]] * record["scale"]
        if test["timeout"] != wanted:
            failures.append(f"{test['name']}: {test['timeout']} s, where its kind ({kinds[0]}) "
                            f"has {wanted} s")
        elif kinds[0] not in record["building_kinds"] and test["builds"]:
            failures.append(f"{test['name']}: of kind {kinds[0]}, but it configures or builds, as "
                            f"{test['builds']}: give it one of {record['building_kinds']}")
    return failures


def declared_as_promised(record):
    """The tests as ctest declares them (record["tests"]: name, command,
    properties) keep what the suite promises: none hides its status
    (STATUS_HIDING); a skip pattern only where SKIPPABLE names the test, and
    that one; the example's expected output anchored at both ends; the trap
    check, where it runs, expects the trap's status; and every GoogleTest
    program (run with --every-case) has a test for each of its PARTIAL_RUNS,
    which must fail; the header is compiled as each standard the README
    promises (record["standards"]); the platform fixture, where the build
    has one, joins every link (record["links"]); and the analysers run as
    their table states (record["analysers"])."""
    tests = {test["name"]: test for test in record["tests"]}
    if not tests:
        return ["ctest declares no test"]
    failures = []
    for name, test in tests.items():
        properties = test["properties"]
        for hiding in STATUS_HIDING:
            if hiding in properties and properties[hiding] not in (False, "OFF", "0", ""):
                failures.append(f"{name} carries {hiding} {properties[hiding]!r}, so ctest no "
                                "longer judges its exit status")
        if "SKIP_REGULAR_EXPRESSION" in properties:
            allowed = [pattern for test_pattern, pattern in SKIPPABLE.items()
                       if re.fullmatch(test_pattern, name)]
            if properties["SKIP_REGULAR_EXPRESSION"] != allowed:
                failures.append(f"{name} may be skipped on {properties['SKIP_REGULAR_EXPRESSION']}, "
                                f"where the suite allows {allowed or 'no skip'}")
    example = tests.get("example_prints_the_description")
    if example:
        patterns = [argument.split("=", 1)[1] for argument in example["command"]
                    if argument.startswith("--output-regex=")]
        if len(patterns) != 1 or not patterns[0].startswith("^") or not patterns[0].endswith("$"):
            failures.append(f"the example's expected output is not anchored at both ends: "
                            f"{patterns}")
    trap = tests.get("emulator_traps_an_instruction_beyond_the_baseline")
    if trap and "SKIP_REGULAR_EXPRESSION" not in trap["properties"] and \
            f"--status={TRAP_STATUS}" not in trap["command"]:
        failures.append(f"the trap check does not expect the trap's status {TRAP_STATUS}: "
                        f"{trap['command']}")
    # A GoogleTest program's own test: named as the program, which it runs
    # with --every-case.
    programs = [name for name, test in tests.items() if test["command"][-1:] == ["--every-case"]
                and any(argument.rsplit("/", 1)[-1] == name for argument in test["command"])]
    if not programs:
        failures.append("no GoogleTest program is run with --every-case")
    for program in programs:
        for run in PARTIAL_RUNS:
            given = [f"--environment={variable}" for variable in run]
            found = [name for name, test in tests.items()
                     if f"--test={program}" in test["command"] and "--status=FAIL" in test["command"]
                     and all(argument in test["command"] for argument in given)]
            if len(found) != 1:
                failures.append(f"{program} has {len(found)} tests that it fails under "
                                f"{' '.join(run)}, not one: {found}")
    failures += _header_standards_promised(record["standards"])
    failures += _fixture_joins_every_link(record["links"])
    failures += _analysers_as_stated(record["analysers"])
    return failures
