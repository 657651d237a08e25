#!/usr/bin/env python3
"""The repository's meson.build, for a project that keeps it as a subproject,
is the README's Meson recipe as it stands, below its first line: the two
cannot drift apart.

  check_meson_build.py SOURCE_DIR
"""
import os
import sys

# The checkout is left as it is: no compiled modules beside the sources.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import re  # noqa: E402

from flow import Failed, declared_version, expect, read_recipe  # noqa: E402


def main(source):
    recipe = read_recipe(source, "meson", "meson")
    # Below the recipe's first line, which names where the repository lies.
    body = recipe[recipe.find("\n") + 1:]
    expect(len(body) >= 100, f"the README's Meson recipe holds too little to compare: {body}")
    with open(os.path.join(source, "meson.build"), encoding="utf-8") as stream:
        meson_build = stream.read()
    expect(f"\ncpuinfo_dir = '.'\n{body}" in meson_build,
           f"meson.build does not hold the README's Meson recipe as it stands (after "
           f"cpuinfo_dir = '.'):\n{body}")
    # The Meson project's version, which its dependency carries, is the CMake
    # project's (and so the .pc's).
    version = re.search(r"^project\('zorv_cpuinfo', 'cpp', version: '([^']*)'", meson_build, re.M)
    cmake_version = declared_version(source)
    expect(version and version.group(1) == cmake_version,
           f"meson.build's project has version {version and version.group(1)}, where "
           f"CMakeLists.txt declares {cmake_version}")
    return (f"meson.build holds the README's Meson recipe, {len(body)} characters, and "
            f"version {cmake_version}")


if __name__ == "__main__":
    try:
        print(main(sys.argv[1]))
    except Failed as error:
        print(error, file=sys.stderr)
        sys.exit(1)
