#!/usr/bin/env python3
"""Every test of the build has the timeout of its kind (its label), scaled
for the launcher that ctest runs the module's test program with, this check
included, so that a hang fails one test: as the table in tests/README.md
says, read from there. A test whose command configures or builds (read from
the command and the scripts it runs) has a building kind's.

  check_test_timeouts.py CTEST BUILD_DIR CONFIG SELF PROGRAM_TEST README
"""
import os
import re
import sys

# The checkout is left as it is: no compiled modules beside the sources.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import built  # noqa: E402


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


def main(ctest, build_dir, config, self_name, program_test, readme, *launchers):
    """launchers: NAME=PROGRAM, what the build runs its programs under (the
    wrapper, valgrind; a cross build's emulator, whatever it is called)."""
    given = {name: program for name, program in (launcher.split("=", 1) for launcher in launchers)
             if program}
    timeouts, scales = readme_tables(readme)
    listing = built.ctest_listing(ctest, build_dir, config)
    if not listing:
        print(f"ctest lists no tests in {build_dir}, so there is nothing to prove", file=sys.stderr)
        return 1
    names = [test["name"] for test in listing]
    if self_name not in names:
        print(f"{self_name} is not among the {len(names)} tests listed, so the listing proves "
              "nothing", file=sys.stderr)
        return 1
    programs = [test for test in listing if test["name"] == program_test]
    if not programs:
        print(f"ctest does not list {program_test}, whose launcher sets the scale", file=sys.stderr)
        return 1
    # By the file the listing runs: ctest may give a launcher's full path
    # where the build named it.
    first = os.path.basename(programs[0]["command"][0])
    launcher = next((name for name, program in given.items()
                     if os.path.basename(program) == first), "none")
    scale = scales.get(launcher, 1)
    wrong = []
    for test in listing:
        properties = built.test_properties(test)
        kinds = [label for label in properties.get("LABELS", []) if label in timeouts]
        if len(kinds) != 1:
            wrong.append(f"{test['name']}: not one kind of test among its labels "
                         f"{properties.get('LABELS', [])}")
        elif properties.get("TIMEOUT") != timeouts[kinds[0]] * scale:
            wrong.append(f"{test['name']}: {properties.get('TIMEOUT')} s, where its kind "
                         f"({kinds[0]}) has {timeouts[kinds[0]] * scale} s")
        elif kinds[0] not in BUILDING_KINDS and builds(test.get("command", [])):
            wrong.append(f"{test['name']}: of kind {kinds[0]}, but it configures or builds, as "
                         f"{builds(test.get('command', []))}: give it one of {BUILDING_KINDS}")
    if wrong:
        print(f"tests without the timeout of their kind (launched by {launcher}, times {scale}):"
              "\n  " + "\n  ".join(wrong), file=sys.stderr)
        return 1
    print(f"all {len(listing)} tests have the timeout of their kind, times {scale} "
          f"(launched by {launcher})")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(*sys.argv[1:]))
    except (built.Unreadable, OSError, ValueError, TypeError) as error:
        print(error, file=sys.stderr)
        sys.exit(1)
