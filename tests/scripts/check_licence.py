#!/usr/bin/env python3
"""The module's licence as a distribution reads it: LICENSE at the root is
MIT with the authors' line, and every file of main/, platform/, cmake/ and
the top CMakeLists.txt names it (SPDX-License-Identifier: MIT) in its first
lines, found by walking the tree, not by a list.

  check_licence.py SOURCE_DIR
"""
import os
import sys

TAG = "SPDX-License-Identifier: MIT"
HOLDER = "Copyright (c) 2026 The zorv_cpuinfo authors"
DIRECTORIES = ("main", "platform", "cmake")


def licensed_files(source):
    files = [os.path.join(source, "CMakeLists.txt")]
    for directory in DIRECTORIES:
        for root, _, names in os.walk(os.path.join(source, directory)):
            files += [os.path.join(root, name) for name in names]
    return sorted(files)


def faults(source):
    """What keeps a distribution from shipping the tree as MIT, and the
    files read."""
    found = []
    try:
        with open(os.path.join(source, "LICENSE"), encoding="utf-8") as stream:
            licence = stream.read()
    except OSError as error:
        licence = ""
        found.append(f"no LICENSE: {error}")
    if licence and (not licence.startswith("MIT License\n") or HOLDER not in licence):
        found.append(f"LICENSE is not the MIT licence of '{HOLDER}'")
    files = licensed_files(source)
    for path in files:
        with open(path, encoding="utf-8") as stream:
            head = [stream.readline() for _ in range(2)]
        # The tag as a line's whole comment, not a part of one.
        if not any(line.strip().strip("/*# ").strip() == TAG for line in head):
            found.append(f"{os.path.relpath(path, source)}: no '{TAG}' in its first two lines")
    if files == [os.path.join(source, "CMakeLists.txt")]:
        found.append("read only the top CMakeLists.txt: main/, platform/ and cmake/ hold nothing")
    return found, files


def main(source):
    found, files = faults(source)
    if found:
        print("\n".join(found), file=sys.stderr)
        return 1
    print(f"LICENSE is MIT; {len(files)} files carry {TAG}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
