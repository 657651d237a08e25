#!/usr/bin/env python3
"""The CMake files a user gets (the module's build, cmake/, the toolchain
files, the example's) use nothing newer than the floor the module declares
(cmake_minimum_required in CMakeLists.txt), but under a guard that asks for
the CMake that has it: if(NOT CMAKE_VERSION VERSION_LESS <v>) or
if(CMAKE_VERSION VERSION_GREATER_EQUAL <v>). No CMake older than the one
installed runs here, so the floor is held by this table of what came when,
from CMake's documentation.

  check_cmake_floor.py SOURCE_DIR [FILE...]    (FILEs: instead of the user's)
  check_cmake_floor.py SOURCE_DIR --read-by BUILD
      (and every user's file that BUILD's last configure read, as CMake's
      file API lists them, is among those held)
  check_cmake_floor.py SOURCE_DIR --configure CMAKE BUILD [OPTION...]
      (the same, of a configure of SOURCE_DIR into BUILD that it runs)
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import built  # noqa: E402

# What a user's CMake must have, the release that brought it, and a use of
# it, which the checker's own cases hold each line to.
NEWER = [
    (r"\blist\s*\(\s*\S+\s+(POP_FRONT|POP_BACK|PREPEND)\b|\blist\s*\(\s*(POP_FRONT|POP_BACK|PREPEND)\b",
     "3.15", "list(POP_FRONT|POP_BACK|PREPEND)", "list(POP_FRONT items first)"),
    (r"\bstring\s*\(\s*REPEAT\b", "3.15", "string(REPEAT)", "string(REPEAT - 3 line)"),
    (r"\$<(REMOVE_DUPLICATES|FILTER):", "3.15", "$<REMOVE_DUPLICATES> and $<FILTER>",
     "set(unique $<REMOVE_DUPLICATES:a;a>)"),
    (r"\btarget_precompile_headers\s*\(", "3.16", "target_precompile_headers",
     "target_precompile_headers(t PRIVATE h.h)"),
    (r"\bCMAKE_CURRENT_FUNCTION\w*", "3.17", "CMAKE_CURRENT_FUNCTION*",
     "message(${CMAKE_CURRENT_FUNCTION_LIST_FILE})"),
    (r"\bZIP_LISTS\b", "3.17", "foreach(... ZIP_LISTS)", "foreach(a b IN ZIP_LISTS x y)"),
    (r"\bmessage\s*\(\s*CHECK_(START|PASS|FAIL)\b", "3.17", "message(CHECK_*)",
     "message(CHECK_START \"looking\")"),
    (r"\bcmake_language\s*\(", "3.18", "cmake_language", "cmake_language(CALL f)"),
    (r"\bfile\s*\(\s*(CONFIGURE|ARCHIVE_CREATE|ARCHIVE_EXTRACT)\b", "3.18",
     "file(CONFIGURE|ARCHIVE_*)", "file(CONFIGURE OUTPUT o CONTENT c)"),
    (r"\$<LINK_LANGUAGE", "3.18", "$<LINK_LANGUAGE>", "set(c $<LINK_LANGUAGE:C>)"),
    (r"\bCOMMAND_ERROR_IS_FATAL\b", "3.19", "execute_process(COMMAND_ERROR_IS_FATAL)",
     "execute_process(COMMAND x COMMAND_ERROR_IS_FATAL ANY)"),
    (r"\bfile\s*\(\s*(REAL_PATH|CHMOD)\b", "3.19", "file(REAL_PATH|CHMOD)",
     "file(REAL_PATH p real)"),
    (r"\bstring\s*\(\s*JSON\b", "3.19", "string(JSON)", "string(JSON v GET j k)"),
    (r"\bcmake_path\s*\(", "3.20", "cmake_path", "cmake_path(GET p FILENAME f)"),
    (r"\b\w*_IS_TOP_LEVEL\b", "3.21", "PROJECT_IS_TOP_LEVEL", "message(${PROJECT_IS_TOP_LEVEL})"),
    (r"\$<(LINK_LIBRARY|LINK_GROUP|PATH):", "3.24", "$<LINK_LIBRARY>, $<LINK_GROUP>, $<PATH>",
     "set(l $<LINK_GROUP:RESCAN,a,b>)"),
    (r"\bPATH_EQUAL\b", "3.24", "if(PATH_EQUAL)", "set(t a PATH_EQUAL b)"),
    (r"\b(CMAKE_)?COMPILE_WARNING_AS_ERROR\b", "3.24", "COMPILE_WARNING_AS_ERROR",
     "set(CMAKE_COMPILE_WARNING_AS_ERROR ON)"),
    (r"\bblock\s*\(|\bPROPAGATE\b", "3.25", "block() and PROPAGATE", "block()"),
]
GUARD = re.compile(r"^\s*(?:else)?if\s*\(\s*(?:NOT\s+CMAKE_VERSION\s+VERSION_LESS|CMAKE_VERSION\s+"
                   r"VERSION_GREATER_EQUAL)\s+([0-9.]+)\s*\)", re.I)


def version(text):
    return tuple(int(part) for part in text.split("."))


def user_files(source):
    """The CMake files a user's CMake reads: the build's, those of cmake/
    (toolchains included), the example's and the benchmark's."""
    files = [os.path.join(source, name) for name in
             ("CMakeLists.txt", "main/CMakeLists.txt", "platform/CMakeLists.txt",
              "examples/CMakeLists.txt", "bench/CMakeLists.txt")]
    for top, _, names in os.walk(os.path.join(source, "cmake")):
        files += [os.path.join(top, name) for name in sorted(names)
                  if name.endswith((".cmake", ".cmake.in"))]
    return files


def read_by_configure(build_dir, source):
    """The user's CMake files a configure read (CMake's own list of them,
    through its file API), outside the suite's tests/ and CMake's own."""
    top = os.path.realpath(source)
    build = os.path.realpath(build_dir)
    read = []
    for entry in built.cmake_inputs(build_dir):
        path = os.path.realpath(entry["path"])
        if (entry["cmake"] or entry["generated"] or not path.startswith(top + os.sep)
                or path.startswith(build + os.sep)
                or os.path.relpath(path, top).startswith("tests" + os.sep)):
            continue
        if re.search(r"(CMakeLists\.txt|\.cmake|\.cmake\.in)$", path):
            read.append(entry["path"])
    return read


def configured(source, cmake, build, options):
    """build, configured from source by cmake with the options, asked for
    what it read."""
    built.ask_file_api(build)
    done = subprocess.run([cmake, "-S", source, "-B", build, *options], capture_output=True,
                          text=True, check=False)
    if done.returncode != 0:
        raise built.Unreadable(f"{cmake} could not configure {source} in {build}:\n"
                               f"{done.stdout}{done.stderr}")
    return build


def findings(path, floor):
    """Each use above the floor that no guard covers, and how many a guard
    does. A guard covers the lines of its branch: not its own condition, nor
    an else() or elseif() branch, nor the rest of its own line."""
    found, guarded, guards = [], 0, []
    with open(path, encoding="utf-8") as stream:
        for number, line in enumerate(stream, 1):
            code = line.split("#", 1)[0]
            if re.match(r"^\s*endif\s*\(", code):
                if guards:
                    guards.pop()
                continue
            opens = re.match(r"^\s*if\s*\(", code)
            branch = re.match(r"^\s*else(if)?\s*\(", code)
            if branch and guards:
                guards.pop()
            for pattern, since, what, _ in NEWER:
                if version(since) > floor and re.search(pattern, code):
                    if any(guard >= version(since) for guard in guards):
                        guarded += 1
                    else:
                        found.append(f"{path}:{number}: {what} needs CMake {since}: {line.strip()}")
            if opens or branch:
                match = GUARD.match(code)
                guards.append(version(match.group(1)) if match else (0,))
    return found, guarded


def main(source, files, read_by=None):
    with open(os.path.join(source, "CMakeLists.txt"), encoding="utf-8") as stream:
        declared = re.search(r"cmake_minimum_required\s*\(\s*VERSION\s+([0-9]+\.[0-9]+)",
                             stream.read())
    if not declared:
        print("CMakeLists.txt declares no cmake_minimum_required(VERSION ...)", file=sys.stderr)
        return 1
    floor = version(declared.group(1))
    files = files or user_files(source)
    if not files:
        print(f"no CMake file to read under {source}, so nothing is held", file=sys.stderr)
        return 1
    read = []
    if read_by:
        read = read_by_configure(read_by, source)
        held = {os.path.realpath(path) for path in files}
        unheld = [path for path in read if os.path.realpath(path) not in held]
        if not read or unheld:
            print(f"the configure read {unheld or 'no CMake file of the user'} ({read_by}), which "
                  "this check does not hold (user_files)", file=sys.stderr)
            return 1
    found, guarded = [], 0
    for path in files:
        file_found, file_guarded = findings(path, floor)
        found += file_found
        guarded += file_guarded
    if found:
        print(f"used above the declared floor, CMake {declared.group(1)}:\n  " + "\n  ".join(found),
              file=sys.stderr)
        return 1
    print(f"{len(files)} files keep to CMake {declared.group(1)} ({guarded} uses under a guard)"
          + (f", the {len(read)} that configure read among them" if read_by else ""))
    return 0


if __name__ == "__main__":
    try:
        if sys.argv[2:3] == ["--read-by"]:
            sys.exit(main(sys.argv[1], [], sys.argv[3]))
        if sys.argv[2:3] == ["--configure"]:
            sys.exit(main(sys.argv[1], [], configured(sys.argv[1], sys.argv[3], sys.argv[4],
                                                      sys.argv[5:])))
        sys.exit(main(sys.argv[1], sys.argv[2:]))
    except (OSError, built.Unreadable) as error:  # a file the user gets, gone: nothing is held
        print(error, file=sys.stderr)
        sys.exit(1)
