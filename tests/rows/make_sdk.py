#!/usr/bin/env python3
"""Lays out an embedded board's SDK as vendors ship one, for the rows that
build with it (tests/rows/matrix.py SDK): its own sysroot, a copy of the
cross compiler's C library laid out as the target sees it, with the linker
scripts pointing inside it; compilers and binutils under a vendor's triple;
a toolchain file that sets the sysroot, the root path and every find-root
mode, and the board's tune in the flags; and a runner of its own, not
called qemu-*, that runs a program under qemu-arm with the SDK's sysroot.

  make_sdk.py DIR     make it in DIR (emptied first)
"""
import os
import pathlib
import re
import shlex
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import matrix  # noqa: E402

BINUTILS = ("ar", "as", "ld", "nm", "objcopy", "objdump", "ranlib", "readelf", "strip",
            "gcc-ar", "gcc-nm", "gcc-ranlib")


class Unmade(Exception):
    """The SDK cannot be laid out from what this machine has."""


def compiler_library_dir(compiler):
    """Where the cross compiler takes the target's C library from, as it
    says itself (never a path assumed from its triple)."""
    found = subprocess.run([compiler, "-print-file-name=libc.so"], capture_output=True,
                           text=True, check=False).stdout.strip()
    if not os.path.isabs(found) or not os.path.isfile(found):
        raise Unmade(f"{compiler} names no libc.so of its own ({found!r}): install its package")
    return os.path.dirname(os.path.realpath(found))


def is_linker_script(path):
    if os.path.islink(path) or not os.path.isfile(path):
        return False
    with open(path, "rb") as stream:
        head = stream.read(512)
    return b"\0" not in head and re.search(rb"\b(GROUP|INPUT)\s*\(", head) is not None


def point_scripts_inside(library_dir, old_dir, new_dir):
    """Each linker script's paths into the compiler's library directory
    rewritten as the target sees them, which the linker reads inside the
    sysroot; one that still names a path outside it stops the SDK."""
    rewritten = []
    for name in sorted(os.listdir(library_dir)):
        path = os.path.join(library_dir, name)
        if not is_linker_script(path):
            continue
        with open(path, encoding="utf-8") as stream:
            text = stream.read()
        text = text.replace(old_dir.rstrip("/") + "/", new_dir.rstrip("/") + "/")
        commands = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
        outside = [found for found in re.findall(r"(/[^\s()]+)", commands)
                   if not found.startswith(new_dir.rstrip("/") + "/")]
        if outside:
            raise Unmade(f"{path} names {outside}, outside the sysroot")
        with open(path, "w", encoding="utf-8") as stream:
            stream.write(text)
        rewritten.append(name)
    if not rewritten:
        raise Unmade(f"no linker script in {library_dir} (libc.so is one): nothing to point inside")
    return rewritten


def write_program(path, text):
    with open(path, "w", encoding="utf-8") as stream:
        stream.write(text)
    os.chmod(path, 0o755)


def cmake_text(value):
    """A CMake quoted argument holding value as it stands."""
    return '"' + re.sub(r'([\\"$;])', r"\\\1", value) + '"'


def make(sdk_dir):
    sdk = matrix.SDK
    triple, vendor = sdk["triple"], sdk["vendor"]
    gcc = shutil.which(f"{triple}-gcc")
    gxx = shutil.which(f"{triple}-g++")
    qemu = shutil.which("qemu-arm")
    if not gcc or not gxx or not qemu:
        raise Unmade(f"{triple}-gcc, {triple}-g++ and qemu-arm are needed: install "
                     f"g++-{triple} and qemu-user")
    source_lib = compiler_library_dir(gcc)
    source_include = os.path.join(os.path.dirname(source_lib), "include")
    if not os.path.isfile(os.path.join(source_include, "stdio.h")):
        raise Unmade(f"no C library headers beside {source_lib} (at {source_include})")

    root = pathlib.Path(sdk_dir).resolve()
    shutil.rmtree(root, ignore_errors=True)
    sysroot = root / "sysroot"
    (sysroot / "usr").mkdir(parents=True)
    shutil.copytree(source_lib, sysroot / "usr" / "lib", symlinks=True)
    shutil.copytree(source_include, sysroot / "usr" / "include", symlinks=True)
    # The dynamic loader's path is /lib/..., as on the board.
    os.symlink("usr/lib", sysroot / "lib")
    scripts = point_scripts_inside(sysroot / "usr" / "lib", source_lib, "/usr/lib")

    bin_dir = root / "bin"
    bin_dir.mkdir()
    for tool, real in (("gcc", gcc), ("g++", gxx), ("cpp", shutil.which(f"{triple}-cpp"))):
        if real:
            write_program(bin_dir / f"{vendor}-{tool}",
                          f"#!/bin/sh\nexec {shlex.quote(real)} \"$@\"\n")
    for tool in BINUTILS:
        real = shutil.which(f"{triple}-{tool}")
        if real:
            os.symlink(real, bin_dir / f"{vendor}-{tool}")
    runner = bin_dir / sdk["runner"]
    write_program(runner, "#!/bin/sh\n# Runs a program for the board under qemu, on the SDK's "
                  "libraries.\n"
                  f"exec {shlex.quote(qemu)} -cpu {sdk['core']} -L {shlex.quote(str(sysroot))} "
                  "\"$@\"\n")

    tune = sdk["tune"]
    toolchain = f"""# The board's SDK: its compilers, its sysroot, its tune.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_SYSROOT "${{CMAKE_CURRENT_LIST_DIR}}/sysroot")
set(CMAKE_C_COMPILER "${{CMAKE_CURRENT_LIST_DIR}}/bin/{vendor}-gcc")
set(CMAKE_CXX_COMPILER "${{CMAKE_CURRENT_LIST_DIR}}/bin/{vendor}-g++")
set(CMAKE_C_FLAGS_INIT {cmake_text(tune)})
set(CMAKE_CXX_FLAGS_INIT {cmake_text(tune)})
set(CMAKE_FIND_ROOT_PATH "${{CMAKE_SYSROOT}}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
"""
    (root / "toolchain.cmake").write_text(toolchain)
    print(f"SDK in {root}: sysroot from {source_lib} and {source_include} (linker scripts "
          f"pointed inside: {', '.join(scripts)}), compilers {vendor}-gcc and -g++, runner "
          f"{runner.name}, tune {tune}")


def main(arguments):
    if len(arguments) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        make(arguments[0])
    except Unmade as unmade:
        print(f"make_sdk.py: {unmade}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
