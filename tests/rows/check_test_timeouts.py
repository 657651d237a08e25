#!/usr/bin/env python3
"""Every test of the build has the timeout of its kind (its label), scaled
for the launcher that ctest runs the module's test program with, this check
included, so that a hang fails one test: as the table in tests/README.md
says, read from there. A test whose command configures or builds (read from
the command and the scripts it runs) has a building kind's.

  check_test_timeouts.py CTEST BUILD_DIR CONFIG SELF PROGRAM_TEST README
"""
import json
import os
import re
import sys

# The checkout is left as it is: no compiled modules beside the sources.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import built  # noqa: E402
import checks  # noqa: E402


def readme_tables(readme):
    """The kinds' seconds and the launchers' scales, from the README's table."""
    with open(readme, encoding="utf-8") as stream:
        text = stream.read()
    block = re.search(r"<!-- timeouts:.*?-->(.*?)<!-- end of timeouts -->", text, re.S)
    if not block:
        raise ValueError(f"{readme} holds no table of timeouts")
    timeouts, scales = {}, {}
    table = None
    for cells in re.findall(r"^\s*\|(.*)\|\s*$", block.group(1), re.M):
        cells = [cell.strip() for cell in cells.split("|")]
        if cells[0] in ("Kind", "Launcher"):
            table = timeouts if cells[0] == "Kind" else scales
            continue
        name = re.match(r"`([^`]+)`", cells[0])
        if table is None or not name or not cells[-1].isdigit():
            continue
        table[name.group(1)] = int(cells[-1])
    if not timeouts or not scales:
        raise ValueError(f"{readme}: no kinds or no launchers in its table of timeouts")
    return timeouts, scales


# The kinds whose timeout fits a test that configures or builds.
BUILDING_KINDS = ("sub-build", "package-build")
# A script that configures or builds: a CMake script that runs CMake so, or
# a Python one that runs a row's CMake (every flow does, through flow.py).
BUILDS = re.compile(r"\$\{CMAKE_COMMAND\}\s+(--build|--install|--preset|--workflow|-S|-B|-C)\b"
                    r"|row\[\"cmake\"\]")


def builds(command):
    """Whether a test's command configures or builds: it hands a program a
    CMake to run, or runs a script that runs one so. Gives why, or ''."""
    for argument in command[1:]:
        for value in argument.partition("=")[2].split(";") if argument.startswith("-D") else [argument]:
            if re.fullmatch(r"cmake(-[0-9.]+)?", os.path.basename(value)):
                return f"it is given a CMake to run ({value})"
            if value.endswith((".py", ".cmake")) and os.path.isfile(value):
                with open(value, encoding="utf-8", errors="replace") as stream:
                    found = BUILDS.search(stream.read())
                if found:
                    return f"{value} runs {found.group(0)}"
    return ""


def timeouts_record(listing, timeouts, scales, given, self_name, program_test):
    """What the check reads of ctest's listing: each test's name, kinds
    among its labels, timeout, and why it configures or builds (''); the
    launcher that runs the program test, named as given (given: NAME=PROGRAM
    of what the build runs its programs under), and its scale."""
    names = [test["name"] for test in listing]
    programs = [test for test in listing if test["name"] == program_test]
    # By the file the listing runs: ctest may give a launcher's full path
    # where the build named it.
    first = os.path.basename(programs[0]["command"][0]) if programs and programs[0].get(
        "command") else None
    launcher = next((name for name, program in given.items()
                     if os.path.basename(program) == first), "none")
    tests = []
    for test in listing:
        properties = built.test_properties(test)
        tests.append({"name": test["name"], "labels": list(properties.get("LABELS", [])),
                      "timeout": properties.get("TIMEOUT"),
                      "builds": builds(test.get("command", []))})
    return {"tests": tests, "timeouts": timeouts, "scale": scales.get(launcher, 1),
            "launcher": launcher, "self": self_name, "self_listed": self_name in names,
            "program": program_test, "program_listed": bool(programs),
            "building_kinds": list(BUILDING_KINDS)}


def main(ctest, build_dir, config, self_name, program_test, readme, *launchers):
    """launchers: NAME=PROGRAM, what the build runs its programs under (the
    wrapper, valgrind; a cross build's emulator, whatever it is called).
    The control: the same reading of the listing with the first test's
    timeout one second more, which the verdict must reject."""
    given = {name: program for name, program in (launcher.split("=", 1) for launcher in launchers)
             if program}
    timeouts, scales = readme_tables(readme)
    listing = built.ctest_listing(ctest, build_dir, config)
    record = timeouts_record(listing, timeouts, scales, given, self_name, program_test)
    failures = checks.tests_timed_by_kind(record)
    if listing:
        faulty = json.loads(json.dumps(listing))
        for entry in faulty[0].setdefault("properties", []):
            if entry.get("name") == "TIMEOUT":
                entry["value"] = (entry["value"] or 0) + 1
        control = timeouts_record(faulty, timeouts, scales, given, self_name, program_test)
        failures += [f"the control: {failure}" for failure in checks.rejected_by(
            checks.tests_timed_by_kind, f"{listing[0]['name']}: ")(control)]
    if failures:
        print(f"tests without the timeout of their kind (launched by {record['launcher']}, "
              f"times {record['scale']}):\n  " + "\n  ".join(failures), file=sys.stderr)
        return 1
    print(f"all {len(listing)} tests have the timeout of their kind, times {record['scale']} "
          f"(launched by {record['launcher']}); the control, its first test's timeout changed, "
          "is rejected")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(*sys.argv[1:]))
    except (built.Unreadable, OSError, ValueError, TypeError) as error:
        print(error, file=sys.stderr)
        sys.exit(1)
