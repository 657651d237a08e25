#!/usr/bin/env python3
"""Lays out an SDK as integrators have one, for the rows that build with it
(tests/rows/matrix.py SDKS), each with its own sysroot, a copy of the cross
compiler's C library laid out as the target sees it, with the linker
scripts pointing inside it, compilers and binutils under a vendor's triple,
and a toolchain file that sets every find-root mode. A board vendor's: the
sysroot and the tune in the toolchain file, and a runner of its own, not
called qemu-*, that copies a program and runs it under qemu-arm with the
SDK's sysroot. An OpenEmbedded-style one: an environment script with the
tune and --sysroot in CC and CXX, compilers that need that --sysroot, a
toolchain file that forces the flags from the environment. A Buildroot-style
one: wrappers that add the sysroot and the tune, a toolchain file that
caches the build type and the flags. A build system's recipe toolchain:
every tool in a native sysroot, every find-root mode ONLY, the emulator set
by the toolchain file, all of it under a path with a space.

  make_sdk.py DIR     make the SDK the matrix lays out in DIR (emptied first)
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


def lay_out_sysroot(root, gcc, name="sysroot"):
    """The SDK's sysroot under root, in the directory of that name: a copy of
    the cross compiler's C library as the target sees it, the linker
    scripts pointed inside it."""
    source_lib = compiler_library_dir(gcc)
    source_include = os.path.join(os.path.dirname(source_lib), "include")
    if not os.path.isfile(os.path.join(source_include, "stdio.h")):
        raise Unmade(f"no C library headers beside {source_lib} (at {source_include})")
    sysroot = root / name
    (sysroot / "usr").mkdir(parents=True)
    shutil.copytree(source_lib, sysroot / "usr" / "lib", symlinks=True)
    shutil.copytree(source_include, sysroot / "usr" / "include", symlinks=True)
    # The dynamic loader's path is /lib/..., as on the board.
    os.symlink("usr/lib", sysroot / "lib")
    scripts = point_scripts_inside(sysroot / "usr" / "lib", source_lib, "/usr/lib")
    return sysroot, (f"sysroot from {source_lib} and {source_include} (linker scripts pointed "
                     f"inside: {', '.join(scripts)})")


def link_binutils(bin_dir, triple, vendor):
    for tool in BINUTILS:
        real = shutil.which(f"{triple}-{tool}")
        if real:
            os.symlink(real, bin_dir / f"{vendor}-{tool}")


FIND_ROOT_MODES = """set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
"""


# What a runner over ssh does with the command it is given: the words joined
# into one string, each quoted, for a shell on the board that starts in its
# own directory (here /), with a clean environment and no input.
SSH_LIKE = r"""command=
for argument in "$@"; do
    quoted=$(printf '%s' "$argument" | sed "s/'/'\\\\''/g")
    command="$command '$quoted'"
done
cd / && env -i PATH=/usr/bin:/bin sh -c "$command" </dev/null
"""


def make_board(sdk, root, gcc, gxx, qemu):
    """A board vendor's: compilers under its triple, a toolchain file that
    sets the sysroot (under a path with a space) and the tune, and a runner
    of its own, under a path with a space, which copies each program to a
    directory of its own and runs it under qemu-arm as a runner over ssh
    does (the command joined and split again by a shell that starts
    elsewhere, with no environment and no input), the build tree visible."""
    triple, vendor = sdk["triple"], sdk["vendor"]
    sysroot, laid_out = lay_out_sysroot(root, gcc, sdk["sysroot"])
    bin_dir = root / "bin"
    bin_dir.mkdir()
    for tool, real in (("gcc", gcc), ("g++", gxx), ("cpp", shutil.which(f"{triple}-cpp"))):
        if real:
            write_program(bin_dir / f"{vendor}-{tool}",
                          f"#!/bin/sh\nexec {shlex.quote(real)} \"$@\"\n")
    link_binutils(bin_dir, triple, vendor)
    runner = root / sdk["runner"]
    runner.parent.mkdir(parents=True, exist_ok=True)
    write_program(runner, f"""#!/bin/sh
# Runs a program for the board on the SDK's libraries, as a runner that
# copies it to the board over ssh does: a copy, in a directory of its own,
# its command line joined into one string for the board's shell, which
# starts in its own directory with a clean environment and no input; its
# exit status and both streams passed back.
program=$1
shift
copy=$(mktemp -d) || exit 125
cp "$program" "$copy/" || exit 125
run_on_board() {{
{SSH_LIKE}}}
run_on_board {shlex.quote(qemu)} -cpu {sdk['core']} -L {shlex.quote(str(sysroot))} \
    "$copy/${{program##*/}}" "$@"
status=$?
rm -rf "$copy"
exit $status
""")
    tune = sdk["tune"]
    (root / "toolchain.cmake").write_text(f"""# The board's SDK: its compilers, its sysroot, its tune.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_SYSROOT "${{CMAKE_CURRENT_LIST_DIR}}/{sdk['sysroot']}")
set(CMAKE_C_COMPILER "${{CMAKE_CURRENT_LIST_DIR}}/bin/{vendor}-gcc")
set(CMAKE_CXX_COMPILER "${{CMAKE_CURRENT_LIST_DIR}}/bin/{vendor}-g++")
set(CMAKE_C_FLAGS_INIT {cmake_text(tune)})
set(CMAKE_CXX_FLAGS_INIT {cmake_text(tune)})
set(CMAKE_FIND_ROOT_PATH "${{CMAKE_SYSROOT}}")
""" + FIND_ROOT_MODES)
    return f"{laid_out}, compilers {vendor}-gcc and -g++, runner {runner.name}, tune {tune}"


def make_openembedded(sdk, root, gcc, gxx):
    """An OpenEmbedded-style SDK: its compilers, relocated, have a sysroot
    that does not exist and work only with the --sysroot the environment
    script puts in CC and CXX, beside the tune; its toolchain file forces the
    flags from the environment, and sets neither a sysroot nor an emulator."""
    triple, vendor = sdk["triple"], sdk["vendor"]
    sysroot, laid_out = lay_out_sysroot(root, gcc)
    bin_dir = root / "bin"
    bin_dir.mkdir()
    for tool, real in (("gcc", gcc), ("g++", gxx)):
        write_program(bin_dir / f"{vendor}-{tool}", f"""#!/bin/sh
# Built with a sysroot that does not exist: without the --sysroot given, it
# has no headers or libraries, and says so; it names itself by its triple.
given=
for argument in "$@"; do
    case $argument in
        --sysroot=*|--sysroot) given=1 ;;
        -dumpmachine) echo {vendor}; exit 0 ;;
    esac
done
if [ -z "$given" ]; then
    for argument in "$@"; do
        case $argument in
            -print-sysroot) echo /not/exist; exit 0 ;;
            --version|-v|-E|-M|-MM) exec {shlex.quote(real)} "$@" ;;
        esac
    done
    echo "{vendor}-{tool}: no headers or libraries without --sysroot: /not/exist does not exist" >&2
    exit 1
fi
exec {shlex.quote(real)} "$@"
""")
    link_binutils(bin_dir, triple, vendor)
    tune = sdk["tune"]
    environment = root / sdk["environment"]
    environment.write_text(f"""# Sourced before a build for the board, as its SDK's script is.
export SDKTARGETSYSROOT={shlex.quote(str(sysroot))}
export PATH={shlex.quote(str(bin_dir))}:"$PATH"
export CC="{vendor}-gcc {tune} --sysroot=$SDKTARGETSYSROOT"
export CXX="{vendor}-g++ {tune} --sysroot=$SDKTARGETSYSROOT"
export CPP="{vendor}-gcc -E {tune} --sysroot=$SDKTARGETSYSROOT"
export CFLAGS=" -O2 -pipe -g -feliminate-unused-debug-types "
export CXXFLAGS=" -O2 -pipe -g -feliminate-unused-debug-types -fvisibility-inlines-hidden"
export LDFLAGS="-Wl,-O1 -Wl,--hash-style=gnu -Wl,--as-needed"
export OECORE_TARGET_SYSROOT="$SDKTARGETSYSROOT"
export OECORE_NATIVE_SYSROOT={shlex.quote(str(root / "native"))}
export OE_CMAKE_TOOLCHAIN_FILE={shlex.quote(str(root / "toolchain.cmake"))}
""")
    (root / "native").mkdir()
    (root / "toolchain.cmake").write_text("""# The SDK's: the compilers come from CC and CXX, the flags from the
# environment, forced; no sysroot and no emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_FLAGS "$ENV{CFLAGS}" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS "$ENV{CXXFLAGS}" CACHE STRING "" FORCE)
set(CMAKE_FIND_ROOT_PATH "$ENV{OECORE_TARGET_SYSROOT}" "$ENV{OECORE_NATIVE_SYSROOT}")
""" + FIND_ROOT_MODES)
    return (f"{laid_out}, compilers {vendor}-gcc and -g++ that need --sysroot, the environment "
            f"script {environment.name} with the tune {tune} in CC and CXX")


def make_buildroot(sdk, root, gcc, gxx):
    """A Buildroot-style SDK: its compilers are wrappers that add the sysroot
    and the tune themselves; its toolchain file caches the build type and
    the flags."""
    triple, vendor = sdk["triple"], sdk["vendor"]
    sysroot, laid_out = lay_out_sysroot(root, gcc)
    bin_dir = root / "bin"
    bin_dir.mkdir()
    tune = sdk["tune"]
    for tool, real in (("gcc", gcc), ("g++", gxx)):
        write_program(bin_dir / f"{vendor}-{tool}",
                      f"#!/bin/sh\n# The toolchain's wrapper: the sysroot and the tune, then the "
                      f"caller's arguments.\nexec {shlex.quote(real)} "
                      f"--sysroot={shlex.quote(str(sysroot))} {tune} \"$@\"\n")
    link_binutils(bin_dir, triple, vendor)
    flags = "-D_LARGEFILE_SOURCE -D_LARGEFILE64_SOURCE -D_FILE_OFFSET_BITS=64 -Os -g0"
    configurations = "".join(
        f'set(CMAKE_{language}_FLAGS_{configuration} "{value}" CACHE STRING '
        f'"Buildroot {configuration} {language} flags")\n'
        for configuration, value in (("DEBUG", ""), ("RELEASE", "-DNDEBUG"))
        for language in ("C", "CXX"))
    (root / "toolchain.cmake").write_text(f"""# The SDK's: its wrappers, its sysroot, its flags and build type, cached.
# The optimisation is in the flags, for every configuration: Debug's own
# are cleared, Release's hold NDEBUG alone.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_FLAGS "{flags}" CACHE STRING "Buildroot CFLAGS")
set(CMAKE_CXX_FLAGS "{flags}" CACHE STRING "Buildroot CXXFLAGS")
{configurations}set(CMAKE_BUILD_TYPE Release CACHE STRING "Buildroot build configuration")
set(CMAKE_SYSROOT "${{CMAKE_CURRENT_LIST_DIR}}/sysroot")
set(CMAKE_FIND_ROOT_PATH "${{CMAKE_SYSROOT}}")
set(CMAKE_C_COMPILER "${{CMAKE_CURRENT_LIST_DIR}}/bin/{vendor}-gcc")
set(CMAKE_CXX_COMPILER "${{CMAKE_CURRENT_LIST_DIR}}/bin/{vendor}-g++")
""" + FIND_ROOT_MODES)
    return f"{laid_out}, wrappers {vendor}-gcc and -g++ adding --sysroot and {tune}"


def make_recipe(sdk, root, gcc, gxx, qemu):
    """An embedded build system's recipe toolchain, as its CMake class writes
    one: the cross compilers, binutils, the emulator's wrapper and every host
    tool in a native sysroot, the target's sysroot beside it, and a toolchain
    file that sets both as find roots with every mode ONLY, the tune only in
    the cached CMAKE_<LANG>_FLAGS, CMAKE_SYSROOT, and the emulator itself
    (set, not cached): the wrapper, on a core the targets' table does not
    name."""
    triple, vendor = sdk["triple"], sdk["vendor"]
    sysroot, laid_out = lay_out_sysroot(root, gcc, sdk["sysroot"])
    native_bin = root / sdk["native"] / "usr" / "bin"
    native_bin.mkdir(parents=True)
    # The host's tools, each by its own name, as the native sysroot holds them.
    for name in sorted(os.listdir("/usr/bin")):
        os.symlink(os.path.join("/usr/bin", name), native_bin / name)
    for tool, real in (("gcc", gcc), ("g++", gxx)):
        write_program(native_bin / f"{vendor}-{tool}",
                      f"#!/bin/sh\nexec {shlex.quote(real)} \"$@\"\n")
    link_binutils(native_bin, triple, vendor)
    wrapper = native_bin / sdk["wrapper"]
    write_program(wrapper, f"""#!/bin/sh
# The build system's emulator for the target's programs, on its machine's core.
exec {shlex.quote(qemu)} -cpu {sdk['core']} -L {shlex.quote(str(sysroot))} "$@"
""")
    tune, flags = sdk["tune"], "-O2 -pipe -g"
    native = f"${{CMAKE_CURRENT_LIST_DIR}}/{sdk['native']}"
    (root / "toolchain.cmake").write_text(f"""# A recipe's, as the build system writes it: the target's tune in the flags
# alone, both sysroots, every find-root mode ONLY, and the emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER "{native}/usr/bin/{vendor}-gcc")
set(CMAKE_CXX_COMPILER "{native}/usr/bin/{vendor}-g++")
set(CMAKE_C_FLAGS {cmake_text(f"{tune} {flags}")} CACHE STRING "CFLAGS")
set(CMAKE_CXX_FLAGS {cmake_text(f"{tune} {flags}")} CACHE STRING "CXXFLAGS")
set(CMAKE_SYSROOT "${{CMAKE_CURRENT_LIST_DIR}}/{sdk['sysroot']}")
set(CMAKE_FIND_ROOT_PATH "${{CMAKE_SYSROOT}}" "{native}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR "{native}/usr/bin/{sdk['wrapper']}")
""")
    return (f"{laid_out}, a native sysroot of the host's tools with {vendor}-gcc and -g++ and "
            f"the emulator's wrapper {sdk['wrapper']}, tune {tune} in the flags")


def make(sdk_dir):
    sdk = matrix.sdk_of(sdk_dir)
    triple = sdk["triple"]
    gcc = shutil.which(f"{triple}-gcc")
    gxx = shutil.which(f"{triple}-g++")
    qemu = shutil.which("qemu-arm")
    if not gcc or not gxx or not qemu:
        raise Unmade(f"{triple}-gcc, {triple}-g++ and qemu-arm are needed: install "
                     f"g++-{triple} and qemu-user")
    root = pathlib.Path(sdk_dir).resolve()
    shutil.rmtree(root, ignore_errors=True)
    root.mkdir(parents=True)
    if sdk["kind"] == "board":
        made = make_board(sdk, root, gcc, gxx, qemu)
    elif sdk["kind"] == "openembedded":
        made = make_openembedded(sdk, root, gcc, gxx)
    elif sdk["kind"] == "recipe":
        made = make_recipe(sdk, root, gcc, gxx, qemu)
    else:
        made = make_buildroot(sdk, root, gcc, gxx)
    print(f"{sdk['kind']} SDK in {root}: {made}")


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
