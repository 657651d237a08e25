#!/usr/bin/env python3
"""The one reader of what a build made: ELF symbols, sections, dynamic
entries, ARM build attributes and link-time code (through the row's readelf),
the compile database, and ctest's listing. Every check asks it; none parses a
tool's output itself.

As a command, one answer per line (for CMake scripts, through built.cmake):
  built.py [--readelf R] symbols FILE...          name binding visibility section type
  built.py [--readelf R] dynamic-symbols FILE     the same, of the dynamic symbol table
  built.py [--readelf R] sections FILE            name size flags ('-' for none)
  built.py [--readelf R] program FILE             needed LIB | bind-now | relro | pie | comment TEXT
  built.py [--readelf R] code-kind FILE...        machine | fat | slim | bitcode | none
  built.py [--readelf R] module-code LINK WORK FILE...     the files holding the code
  built.py [--readelf R] module-symbols LINK WORK FILE...  their global symbols, as symbols
  built.py archive-code NM ARCHIVE                what its members' code defines
  built.py archive-members AR ARCHIVE             its members' names
  built.py compile-command DATABASE OBJECT        the command that compiled OBJECT
  built.py source-command DATABASE SOURCE         the command that compiled SOURCE
  built.py ctest-command CTEST BUILD_DIR TEST [CONFIG]  its command, one argument per line
  built.py instrumentation-pattern               what a sanitizer adds beside the module's names
LINK is the relink-<config>.cmake file that gives the compiler and flags that
link link-time code into machine code; WORK a directory for that link.
"""
import json
import os
import re
import subprocess
import sys

GLOBAL_BINDINGS = ("GLOBAL", "WEAK", "UNIQUE")
OPERATIONS = ("_zorv_get_cpu_features", "_zorv_get_cpu_string")
# What a sanitizer's instrumentation defines in every object, with default
# visibility, beside the module's own: UBSan's -fsanitize=function emits the
# type information of the functions' types (_ZTIFvvE, _ZTSFPcvE, ...).
INSTRUMENTATION = r"_ZT[IS]F[A-Za-z0-9_]*E"


class Unreadable(Exception):
    """What was built cannot be read as asked: the check fails, saying why."""


def run(command):
    result = subprocess.run(command, capture_output=True, text=True, check=False)
    if result.returncode != 0:
        raise Unreadable(f"{' '.join(command)} failed ({result.returncode}):\n{result.stderr}")
    return result.stdout


def elf_machine(path):
    """The ELF machine number of a file, from its header, and its class
    (32 or 64 bits)."""
    with open(path, "rb") as stream:
        header = stream.read(20)
    if len(header) < 20 or header[:4] != b"\x7fELF" or header[5] not in (1, 2):
        raise Unreadable(f"{path} is not an ELF file")
    order = "little" if header[5] == 1 else "big"
    return int.from_bytes(header[18:20], order), {1: 32, 2: 64}.get(header[4])


def readelf(tool, option, path):
    return run([tool, option, "--wide", path])


# Num: Value Size Type Bind Vis [other] Ndx Name [(version index)]
SYMBOL = re.compile(r"^\s*\d+:\s+[0-9a-fA-F]+\s+(?:0x)?[0-9a-fA-F]+\s+(\S+)\s+(\S+)\s+(\S+)"
                    r"(?:\s+\[[^\]]*\])?\s+(\S+)(?:\s+(\S+))?(?:\s+\(\d+\))?\s*$")


def symbols(tool, path, dynamic=False):
    """Each symbol as a dict: name (without a version), binding, visibility,
    section ('UND' where undefined) and type."""
    table = []
    for line in readelf(tool, "--dyn-syms" if dynamic else "--syms", path).splitlines():
        match = SYMBOL.match(line)
        if match:
            kind, binding, visibility, section, name = match.groups()
            table.append({"name": re.sub(r"@.*", "", name or ""), "binding": binding,
                          "visibility": visibility, "section": section, "type": kind})
    return table


# [Nr] Name Type Address Off Size ES Flg Lk Inf Al
SECTION = re.compile(r"^\s*\[\s*(\d+)\]\s+(\S+)\s+\S+\s+[0-9a-f]+\s+[0-9a-f]+\s+([0-9a-f]+)"
                     r"\s+[0-9a-f]+\s+([A-Za-z]*)\s+\d+\s+\d+\s+\d+\s*$")


def sections(tool, path):
    """Each section but the null one: name, size (bytes) and flags."""
    table = []
    for line in readelf(tool, "--section-headers", path).splitlines():
        match = SECTION.match(line)
        if match and match.group(1) != "0":
            table.append({"name": match.group(2), "size": int(match.group(3), 16),
                          "flags": match.group(4)})
    if not table:
        raise Unreadable(f"no sections read from {path}")
    return table


def global_symbols(table):
    """The symbols other objects can link to: a weak or unique definition
    as much as a global one."""
    return [symbol for symbol in table if symbol["binding"] in GLOBAL_BINDINGS]


def is_instrumentation(name):
    return re.fullmatch(INSTRUMENTATION, name) is not None


def is_bitcode(path):
    with open(path, "rb") as stream:
        magic = stream.read(4)
    return magic in (b"BC\xc0\xde", b"\xde\xc0\x17\x0b")


def code_kind(tool, path):
    """What an object holds: machine code alone, machine code beside GCC's
    link-time code (fat), GCC's link-time code alone (slim), LLVM bitcode,
    or none of them."""
    if is_bitcode(path):
        return "bitcode"
    table = sections(tool, path)
    code = any("X" in section["flags"] and section["size"] > 0 for section in table)
    gcc_lto = any(section["name"].startswith(".gnu.lto_") for section in table)
    if any(section["name"] in (".llvmbc", ".llvm.lto") for section in table):
        return "bitcode"
    if gcc_lto:
        return "fat" if code else "slim"
    return "machine" if code else "none"


def link_command(link_file):
    """The command list of a relink-<config>.cmake file, as CMake wrote it."""
    with open(link_file, encoding="utf-8") as stream:
        text = stream.read()
    match = re.search(r"\[(=*)\[(.*)\]\1\]", text, re.S)
    if not match:
        raise Unreadable(f"{link_file} holds no link command")
    return [argument for argument in match.group(2).split(";") if argument]


def module_code(tool, link_file, work_dir, files):
    """The files that hold the module's machine code: its objects as they are,
    or, where any holds only link-time code, all of them linked, optimised,
    into one relocatable object."""
    if not files:
        raise Unreadable("no objects to check")
    kinds = {path: code_kind(tool, path) for path in files}
    for path, kind in kinds.items():
        if kind == "none":
            raise Unreadable(f"{path} holds neither machine code nor link-time code, so it "
                             "proves nothing")
    if not any(kind in ("slim", "bitcode") for kind in kinds.values()):
        return list(files)
    os.makedirs(work_dir, exist_ok=True)
    linked = os.path.join(work_dir, "module_linked.o")
    run(link_command(link_file) + ["-nostdlib", "-r", "-o", linked] + list(files))
    if code_kind(tool, linked) not in ("machine", "fat"):
        raise Unreadable(f"the module's objects, linked, still hold no machine code: {linked}")
    return [linked]


def module_symbols(tool, link_file, work_dir, files):
    """The global, weak or unique symbols of the module's code, defined and
    undefined; fails where the operations are not among the defined, as then
    nothing was read."""
    table = []
    for path in module_code(tool, link_file, work_dir, files):
        table += global_symbols(symbols(tool, path))
    defined = {symbol["name"] for symbol in table if symbol["section"] != "UND"}
    for operation in OPERATIONS:
        if operation not in defined:
            raise Unreadable(f"{operation} is not among the symbols defined in {files}")
    return table


def archive_code(nm, archive):
    """The names an archive's members define in their code (T or t), read by
    the compiler's own nm, which reads its link-time code too."""
    names = []
    for line in run([nm, "--defined-only", archive]).splitlines():
        fields = line.split()
        if len(fields) >= 2 and fields[-2] in ("T", "t"):
            names.append(fields[-1])
    return names


def archive_members(ar, archive):
    """The names of an archive's members (a thin archive's by path: the name)."""
    return [os.path.basename(line) for line in run([ar, "t", archive]).splitlines() if line]


def program(tool, path):
    """What a linked program or library says of its linking: the libraries
    it needs, immediate binding, a read-only relocation segment, and the
    tools named in its .comment."""
    dynamic = readelf(tool, "--dynamic", path)
    segments = readelf(tool, "--program-headers", path)
    if not re.search(r"^\s+LOAD\s", segments, re.M):
        raise Unreadable(f"{tool} shows no segments of {path}")
    facts = {"needed": re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic),
             "bind-now": bool(re.search(r"\(BIND_NOW\)|\(FLAGS(_1)?\)\s+(Flags: )?.*\bNOW\b",
                                        dynamic)),
             "relro": bool(re.search(r"^\s+GNU_RELRO\s", segments, re.M)),
             "pie": bool(re.search(r"\(FLAGS_1\)\s+Flags:.*\bPIE\b", dynamic))}
    comment = subprocess.run([tool, "--string-dump=.comment", path], capture_output=True,
                             text=True, check=False).stdout
    facts["comment"] = re.findall(r"^\s*\[\s*[0-9a-f]+\]\s+(.*)$", comment, re.M)
    return facts


def arm_attributes(tool, files):
    """The build attributes of ARM objects, as 'Tag_name: value' lines."""
    lines = []
    for path in files:
        for line in run([tool, "--arch-specific", path]).splitlines():
            if re.match(r"^\s*Tag_\w+:", line):
                lines.append(line.strip())
    return lines


def compile_command(database, target):
    """The command of the compile database's entry whose output is the
    object, compared as a path (whatever the generator wrote it as)."""
    with open(database, encoding="utf-8") as stream:
        entries = json.load(stream)
    wanted = os.path.normpath(os.path.abspath(target))
    top = os.path.dirname(os.path.abspath(database))
    for entry in entries:
        directory = entry.get("directory", "")
        command = entry.get("command") or " ".join(entry.get("arguments", []))
        # The command's -o is relative to the entry's directory; the output
        # key, which CMake writes from 3.30 on, to the top of the build.
        outputs = []
        match = re.search(r"(?:^| )-o (\S+)", command)
        if match:
            outputs.append(os.path.join(directory, match.group(1)))
        if entry.get("output"):
            outputs.append(os.path.join(top, entry["output"]))
        if any(os.path.normpath(output) == wanted for output in outputs):
            return command
    raise Unreadable(f"no command in {database} compiled {target}")


def source_command(database, source):
    """The command of the compile database's entry that compiled the source,
    compared as a path."""
    with open(database, encoding="utf-8") as stream:
        entries = json.load(stream)
    wanted = os.path.normpath(os.path.abspath(source))
    commands = [entry.get("command") or " ".join(entry.get("arguments", []))
                for entry in entries
                if os.path.normpath(os.path.join(entry.get("directory", ""), entry["file"])) == wanted]
    if len(commands) != 1:
        raise Unreadable(f"{len(commands)} commands in {database} compiled {source}, not one")
    return commands[0]


def ctest_listing(ctest, build_dir, config="", *options):
    """ctest's own listing of a build's tests, in the configuration given."""
    command = [ctest, "--show-only=json-v1", "--test-dir", build_dir]
    if config:
        command += ["-C", config]
    return json.loads(run(command + list(options)))["tests"]


def test_properties(test):
    return {entry["name"]: entry["value"] for entry in test.get("properties", [])}


def ctest_command(ctest, build_dir, config, name):
    tests = [test for test in ctest_listing(ctest, build_dir, config) if test["name"] == name]
    if len(tests) != 1:
        raise Unreadable(f"ctest lists {len(tests)} tests named {name} in {build_dir}, not one")
    return tests[0]["command"]


def symbol_lines(table):
    return [f"{s['name']} {s['binding']} {s['visibility']} {s['section']} {s['type']}"
            for s in table if s["name"]]


def answer(arguments):
    tool = "readelf"
    if arguments[:1] == ["--readelf"]:
        tool, arguments = arguments[1], arguments[2:]
    question, rest = arguments[0], arguments[1:]
    if question == "symbols":
        return [line for path in rest for line in symbol_lines(symbols(tool, path))]
    if question == "dynamic-symbols":
        return symbol_lines(symbols(tool, rest[0], dynamic=True))
    if question == "sections":
        return [f"{s['name']} {s['size']} {s['flags'] or '-'}" for s in sections(tool, rest[0])]
    if question == "program":
        facts = program(tool, rest[0])
        return ([f"needed {library}" for library in facts["needed"]]
                + [name for name in ("bind-now", "relro", "pie") if facts[name]]
                + [f"comment {text}" for text in facts["comment"]])
    if question == "code-kind":
        return [code_kind(tool, path) for path in rest]
    if question == "module-code":
        return module_code(tool, rest[0], rest[1], rest[2:])
    if question == "module-symbols":
        return symbol_lines(module_symbols(tool, rest[0], rest[1], rest[2:]))
    if question == "archive-code":
        return archive_code(rest[0], rest[1])
    if question == "archive-members":
        return archive_members(rest[0], rest[1])
    if question == "compile-command":
        return [compile_command(rest[0], rest[1])]
    if question == "source-command":
        return [source_command(rest[0], rest[1])]
    if question == "instrumentation-pattern":
        return [f"^{INSTRUMENTATION}$"]
    if question == "ctest-command":
        ctest, build_dir, name = rest[:3]
        return ctest_command(ctest, build_dir, rest[3] if len(rest) > 3 else "", name)
    raise Unreadable(f"built.py: no such question '{question}'\n{__doc__}")


def main(arguments):
    try:
        lines = answer(arguments)
    except (Unreadable, OSError, ValueError, IndexError) as error:
        print(error, file=sys.stderr)
        return 1
    for line in lines:
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
