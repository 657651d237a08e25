#!/usr/bin/env python3
"""The one reader of what a build made: ELF symbols, sections, dynamic
entries, segments, .comment and ARM build attributes (through pyelftools,
for host and ARM files alike), link-time code,
the compile database, and ctest's listing. Every check asks it; none parses a
tool's output itself.

As a command, for the CMake scripts (through built.cmake), one answer a line:
  built.py ctest-command CTEST BUILD_DIR TEST [CONFIG]  its command, one argument per line
"""
import json
import os
import re
import shlex
import struct
import subprocess
import sys

try:
    from elftools.common.exceptions import ELFError
    from elftools.elf.constants import SH_FLAGS
    from elftools.elf.elffile import ELFFile
except ImportError:  # the interpreter configure pins has it; another may not
    ELFFile = None

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import OPERATIONS  # noqa: E402

GLOBAL_BINDINGS = ("GLOBAL", "WEAK", "UNIQUE")


class Unreadable(Exception):
    """What was built cannot be read as asked: the check fails, saying why."""


def run(command):
    result = subprocess.run(command, capture_output=True, text=True, check=False)
    if result.returncode != 0:
        raise Unreadable(f"{' '.join(command)} failed ({result.returncode}):\n{result.stderr}")
    return result.stdout


def elf_file(stream, path):
    """The ELF file open in stream; one the reader cannot read is named."""
    if ELFFile is None:
        raise Unreadable(f"{path}: {sys.executable} has no pyelftools to read it with: install "
                         "python3-pyelftools, and run the checks with Debian's python3")
    try:
        return ELFFile(stream)
    except ELFError as error:
        raise Unreadable(f"{path} cannot be read as ELF: {error}") from error


def elf_machine(path):
    """The ELF machine of a file, and its class (32 or 64 bits)."""
    with open(path, "rb") as stream:
        elf = elf_file(stream, path)
        return elf["e_machine"], elf.elfclass


def with_section_emptied(path, name, copy):
    """A copy of an ELF file whose section of that name reads as empty: its
    header's size made 0, the rest as it was (a faulty artifact for a
    control). Gives the copy."""
    with open(path, "rb") as stream:
        elf = elf_file(stream, path)
        index = next((number for number, section in enumerate(elf.iter_sections())
                      if section.name == name), None)
        if index is None:
            raise Unreadable(f"{path} has no section {name} to empty")
        # sh_size: after name, type, flags and address, 4 or 8 bytes wide.
        wide = elf.elfclass == 64
        where = elf["e_shoff"] + index * elf["e_shentsize"] + (32 if wide else 20)
        order = "<" if elf.little_endian else ">"
    with open(path, "rb") as stream:
        code = bytearray(stream.read())
    struct.pack_into(order + ("Q" if wide else "I"), code, where, 0)
    with open(copy, "wb") as stream:
        stream.write(code)
    return copy


# readelf's names of a symbol's binding, type and visibility, and of a
# section's flags, which the checks compare with.
BINDINGS = {"STB_LOCAL": "LOCAL", "STB_GLOBAL": "GLOBAL", "STB_WEAK": "WEAK",
            "STB_GNU_UNIQUE": "UNIQUE", "STB_LOOS": "UNIQUE"}
SECTION_FLAGS = (("SHF_WRITE", "W"), ("SHF_ALLOC", "A"), ("SHF_EXECINSTR", "X"),
                 ("SHF_MERGE", "M"), ("SHF_STRINGS", "S"), ("SHF_INFO_LINK", "I"),
                 ("SHF_LINK_ORDER", "L"), ("SHF_GROUP", "G"), ("SHF_TLS", "T"),
                 ("SHF_EXCLUDE", "E"))


def symbols(path, dynamic=False):
    """Each symbol as a dict: name (without a version), binding, visibility,
    section ('UND' where undefined, else its index, ABS or COM) and type."""
    with open(path, "rb") as stream:
        elf = elf_file(stream, path)
        table = elf.get_section_by_name(".dynsym" if dynamic else ".symtab")
        if table is None:
            raise Unreadable(f"{path} has no {'dynamic ' if dynamic else ''}symbol table")
        read = []
        for symbol in table.iter_symbols():
            index = symbol["st_shndx"]
            section = {"SHN_UNDEF": "UND", "SHN_ABS": "ABS", "SHN_COMMON": "COM"}.get(
                index, str(index))
            read.append({"name": re.sub(r"@.*", "", symbol.name),
                         "binding": BINDINGS.get(symbol["st_info"]["bind"],
                                                 symbol["st_info"]["bind"]),
                         "visibility": symbol["st_other"]["visibility"][len("STV_"):],
                         "section": section,
                         "type": symbol["st_info"]["type"][len("STT_"):]})
    return read


def sections(path):
    """Each section but the null one: name, size (bytes) and flags."""
    with open(path, "rb") as stream:
        elf = elf_file(stream, path)
        table = []
        for section in list(elf.iter_sections())[1:]:
            flags = section["sh_flags"]
            table.append({"name": section.name, "size": section["sh_size"],
                          "flags": "".join(letter for name, letter in SECTION_FLAGS
                                           if flags & getattr(SH_FLAGS, name))})
    if not table:
        raise Unreadable(f"no sections read from {path}")
    return table


def global_symbols(table):
    """The symbols other objects can link to: a weak or unique definition
    as much as a global one."""
    return [symbol for symbol in table if symbol["binding"] in GLOBAL_BINDINGS]


def is_bitcode(path):
    with open(path, "rb") as stream:
        magic = stream.read(4)
    return magic in (b"BC\xc0\xde", b"\xde\xc0\x17\x0b")


def code_kind(path):
    """What an object holds: machine code alone, machine code beside GCC's
    link-time code (fat), GCC's link-time code alone (slim), LLVM bitcode,
    or none of them."""
    if is_bitcode(path):
        return "bitcode"
    table = sections(path)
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


def stray_object(link_file, work_dir, source_text):
    """An object compiled from source_text (C++) into work_dir by the
    module's own link command (link_file), position independent so that a
    shared library may link it: a faulty artifact beside the module's
    objects, for a control."""
    os.makedirs(work_dir, exist_ok=True)
    source = os.path.join(work_dir, "stray.cpp")
    with open(source, "w", encoding="utf-8") as stream:
        stream.write(source_text)
    stray = os.path.join(work_dir, "stray.o")
    run(compiler_driver(link_file) + ["-fPIC", "-x", "c++", "-c", source, "-o", stray])
    return stray


def compiler_driver(link_file):
    """The relink command as a plain compiler driver: its compiler and
    flags, without what makes a relocatable link of link-time code."""
    return [argument for argument in link_command(link_file)
            if not argument.startswith("-flinker-output")]


def module_code(link_file, work_dir, files):
    """The files that hold the module's machine code: its objects as they are,
    or, where any holds only link-time code, all of them linked, optimised,
    into one relocatable object."""
    if not files:
        raise Unreadable("no objects to check")
    kinds = {path: code_kind(path) for path in files}
    for path, kind in kinds.items():
        if kind == "none":
            raise Unreadable(f"{path} holds neither machine code nor link-time code, so it "
                             "proves nothing")
    if not any(kind in ("slim", "bitcode") for kind in kinds.values()):
        return list(files)
    os.makedirs(work_dir, exist_ok=True)
    linked = os.path.join(work_dir, "module_linked.o")
    run(link_command(link_file) + ["-nostdlib", "-r", "-o", linked] + list(files))
    if code_kind(linked) not in ("machine", "fat"):
        raise Unreadable(f"the module's objects, linked, still hold no machine code: {linked}")
    return [linked]


def module_symbols(link_file, work_dir, files):
    """The global, weak or unique symbols of the module's code, defined and
    undefined; fails where the operations are not among the defined, as then
    nothing was read."""
    table = []
    for path in module_code(link_file, work_dir, files):
        table += global_symbols(symbols(path))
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
    """The names of an archive's members (a thin archive's by path: the name), as the
    archiver (a command list) lists them."""
    return [os.path.basename(line) for line in run([*ar, "t", archive]).splitlines() if line]


def program(path):
    """What a linked program or library says of its linking: the libraries
    it needs, immediate binding, a read-only relocation segment, position
    independence, and the tools named in its .comment."""
    with open(path, "rb") as stream:
        elf = elf_file(stream, path)
        segments = [segment["p_type"] for segment in elf.iter_segments()]
        if "PT_LOAD" not in segments:
            raise Unreadable(f"{path} has no loadable segment, so it is no program")
        entries = []
        dynamic = elf.get_section_by_name(".dynamic")
        if dynamic is not None:
            entries = [(tag.entry.d_tag, tag) for tag in dynamic.iter_tags()]
        flags = [tag.entry.d_val for kind, tag in entries if kind == "DT_FLAGS"]
        flags_1 = [tag.entry.d_val for kind, tag in entries if kind == "DT_FLAGS_1"]
        comment = elf.get_section_by_name(".comment")
        texts = comment.data().decode("utf-8", "replace").split("\0") if comment else []
        return {"needed": [tag.needed for kind, tag in entries if kind == "DT_NEEDED"],
                "bind-now": (any(kind == "DT_BIND_NOW" for kind, _ in entries)
                             or any(value & 0x8 for value in flags)  # DF_BIND_NOW
                             or any(value & 0x1 for value in flags_1)),  # DF_1_NOW
                "relro": "PT_GNU_RELRO" in segments,
                "pie": any(value & 0x08000000 for value in flags_1),  # DF_1_PIE
                "comment": [text for text in texts if text]}


# The build attributes the checks compare, by the names of the ARM ABI's
# addenda (as binutils' readelf prints them): a tag's name and its values'.
ARM_ATTRIBUTES = {
    "TAG_CPU_ARCH": ("Tag_CPU_arch", ("Pre-v4", "v4", "v4T", "v5T", "v5TE", "v5TEJ", "v6",
                                      "v6KZ", "v6T2", "v6K", "v7", "v6-M", "v6S-M", "v7E-M",
                                      "v8", "v8-R", "v8-M.baseline", "v8-M.mainline")),
    "TAG_THUMB_ISA_USE": ("Tag_THUMB_ISA_use", ("No", "Thumb-1", "Thumb-2", "Yes")),
    "TAG_FP_ARCH": ("Tag_FP_arch", ("No", "VFPv1", "VFPv2", "VFPv3", "VFPv3-D16", "VFPv4",
                                    "VFPv4-D16", "FP for ARMv8", "FPv5/FP-D16 for ARMv8")),
    "TAG_ADVANCED_SIMD_ARCH": ("Tag_Advanced_SIMD_arch",
                               ("No", "NEONv1", "NEONv1 with Fused-MAC", "NEON for ARMv8",
                                "NEON for ARMv8.1")),
    "TAG_ABI_VFP_ARGS": ("Tag_ABI_VFP_args", ("AAPCS", "VFP registers", "custom",
                                              "compatible")),
}


def arm_attributes(files):
    """The build attributes of ARM objects that the checks compare, as
    'Tag_name: value' lines; an object without them is named."""
    lines = []
    for path in files:
        with open(path, "rb") as stream:
            elf = elf_file(stream, path)
            section = elf.get_section_by_name(".ARM.attributes")
            if section is None or not hasattr(section, "iter_subsections"):
                raise Unreadable(f"{path} holds no ARM build attributes")
            for subsection in section.iter_subsections():
                for subsubsection in subsection.iter_subsubsections():
                    for attribute in subsubsection.iter_attributes():
                        if attribute.tag in ARM_ATTRIBUTES:
                            name, values = ARM_ATTRIBUTES[attribute.tag]
                            value = attribute.value
                            shown = values[value] if 0 <= value < len(values) else f"{value}"
                            lines.append(f"{name}: {shown}")
    return lines


def lintian_tags(output):
    """The tags lintian names in its output, with their details: each line
    of a severity (error, warning, info, pedantic, experimental,
    classification), not its notes or its overrides."""
    return [{"tag": tag, "detail": detail.strip()}
            for tag, detail in re.findall(r"^[EWIPXC]: \S+: (\S+)(.*)$", output, re.M)]


def ctest_results(output):
    """What ctest's output says of a run: its summary lines (passed percent,
    failed, total) and each test's own line (the total it counts to, the
    test, its result: Passed, Skipped, Failed, Not Run ...)."""
    summaries = [[int(part) for part in found] for found in re.findall(
        r"^(\d+)% tests passed, (\d+) tests failed out of (\d+)$", output, re.M)]
    results = [{"test": test, "total": int(total), "result": result} for total, test, result in
               re.findall(r"^\s*\d+/(\d+) Test +#\d+: (\S+) \.+[ *]*(\w[\w ]*?)\s+[\d.]+ sec$",
                          output, re.M)]
    return summaries, results


def cross_choices(output):
    """The ARM target (or None) and qemu-arm core that each cross configure in
    the output says it chose."""
    return [[target or None, core] for target, core in re.findall(
        r"^-- cpuinfo: the compiler builds for [^\n]*?(?:, the ARM target (\S+))?, so the tests "
        r"run under qemu-arm -cpu (\S+) -L ", output, re.M)]


def packages_found(output):
    """Each package a project says it found, and the directory it says it
    found it in (its own line: "-- found package NAME in DIRECTORY")."""
    return [{"package": package, "directory": directory} for package, directory in
            re.findall(r"^-- found package (\S+) in (.*)$", output, re.M)]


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


def entry_words(entry):
    """A compile database entry's command as the compiler is given it, in
    words: its arguments, where it has them; else its command as a shell
    splits it, read as it stands or with Make's $$ as the $ it stands for
    (CMake's Makefile generator writes the recipe's text, whose $ in a path
    Make doubles, and the shell's \\$), whichever gives the entry's own
    source after -c."""
    if entry.get("arguments"):
        return list(entry["arguments"])
    directory = entry.get("directory", "")
    source = os.path.normpath(os.path.join(directory, entry["file"]))
    unmade = entry["command"].replace("$$", "$")
    # A shell takes \$ in double quotes as $, which Python's shlex keeps.
    for text in (entry["command"], unmade, unmade.replace("\\$", "$")):
        words = shlex.split(text)
        if any(word == "-c" and os.path.normpath(os.path.join(directory, given)) == source
               for word, given in zip(words, words[1:])):
            return words
    raise Unreadable(f"the command of {entry['file']} gives no -c of it, read either way: "
                     f"{entry['command']}")


# The words of a compile command that name what it writes, each before its value.
OUTPUT_WORDS = ("-o", "-MF", "-MT", "-MQ")


def compile_words(entry, source=True):
    """An entry's words (entry_words) without what the compile writes (the
    object, the dependency file), which differ between any two compiles;
    without its source too, where not source."""
    directory = entry.get("directory", "")
    own = os.path.normpath(os.path.join(directory, entry["file"]))
    kept, words = [], entry_words(entry)
    while words:
        word = words.pop(0)
        if word in OUTPUT_WORDS:
            words.pop(0)
        elif word not in ("-MD", "-MMD") and (
                source or os.path.normpath(os.path.join(directory, word)) != own):
            kept.append(word)
    return kept


def source_entry(database, source):
    """The compile database's one entry that compiled the source, compared
    as a path."""
    with open(database, encoding="utf-8") as stream:
        entries = json.load(stream)
    wanted = os.path.normpath(os.path.abspath(source))
    found = [entry for entry in entries
             if os.path.normpath(os.path.join(entry.get("directory", ""), entry["file"])) == wanted]
    if len(found) != 1:
        raise Unreadable(f"{len(found)} commands in {database} compiled {source}, not one")
    return found[0]


def source_command(database, source):
    """The command of the compile database's entry that compiled the source."""
    entry = source_entry(database, source)
    return entry.get("command") or " ".join(entry.get("arguments", []))


# What the suite asks CMake's file API of every build it configures itself.
FILE_API_KINDS = ("codemodel-v2", "cache-v2", "cmakeFiles-v1", "toolchains-v1")


def ask_file_api(build_dir):
    """Asks CMake, before it configures build_dir, for what it configured
    (the file API's queries, which CMake answers at every configure)."""
    query = os.path.join(build_dir, ".cmake", "api", "v1", "query")
    os.makedirs(query, exist_ok=True)
    for kind in FILE_API_KINDS:
        with open(os.path.join(query, kind), "w", encoding="utf-8"):
            pass


def file_api(build_dir, kind):
    """CMake's answer of that kind (a FILE_API_KINDS query) for the last
    configure of build_dir, as its newest index names it."""
    reply = os.path.join(build_dir, ".cmake", "api", "v1", "reply")
    indexes = sorted(name for name in (os.listdir(reply) if os.path.isdir(reply) else [])
                     if name.startswith("index-") and name.endswith(".json"))
    if not indexes:
        raise Unreadable(f"CMake left no file API reply in {reply}: was the query "
                         "(built.ask_file_api) there before it configured?")
    with open(os.path.join(reply, indexes[-1]), encoding="utf-8") as stream:
        index = json.load(stream)
    answers = [entry for entry in index.get("objects", [])
               if f"{entry['kind']}-v{entry['version']['major']}" == kind]
    if len(answers) != 1:
        raise Unreadable(f"{reply}/{indexes[-1]} answers {kind} {len(answers)} times, not once")
    with open(os.path.join(reply, answers[0]["jsonFile"]), encoding="utf-8") as stream:
        return json.load(stream)


def cache_entries(build_dir):
    """The cache of build_dir's last configure, by name (cache-v2)."""
    return {entry["name"]: entry["value"] for entry in file_api(build_dir, "cache-v2")["entries"]}


def cache_names(cache_file):
    """The names of the entries a CMakeCache.txt holds, in its order: each
    entry's line is NAME:TYPE=VALUE, a name holding a colon or an equals
    sign quoted; an entry's properties (NAME-ADVANCED and the like, of type
    INTERNAL) are no entries."""
    names = []
    with open(cache_file, encoding="utf-8", errors="replace") as stream:
        for line in stream:
            found = re.match(r'(?:"([^"]*)"|([^#/:=\s"][^:=]*)):([A-Z]+)=', line)
            if not found:
                continue
            name = found.group(1) if found.group(1) is not None else found.group(2)
            if not (found.group(3) == "INTERNAL"
                    and re.search(r"-(ADVANCED|MODIFIED|STRINGS)$", name)):
                names.append(name)
    return names


def cmake_inputs(build_dir):
    """The CMake files build_dir's last configure read (cmakeFiles-v1), each as
    an absolute path, with whether CMake generated it, ships it, or found
    it outside the source and build trees."""
    answer = file_api(build_dir, "cmakeFiles-v1")
    source = answer["paths"]["source"]
    return [{"path": os.path.normpath(os.path.join(source, entry["path"])),
             "generated": entry.get("isGenerated", False), "cmake": entry.get("isCMake", False),
             "external": entry.get("isExternal", False)} for entry in answer["inputs"]]


def configure_log_events(path):
    """The events of CMake's configure log (CMakeConfigureLog.yaml, CMake
    3.26 on), read as the YAML it is."""
    try:
        import yaml  # noqa: PLC0415  (Debian's python3-yaml, only where CMake writes this log)
    except ImportError as error:
        raise Unreadable(f"{path} is YAML, which {sys.executable} cannot read: install "
                         "python3-yaml") from error
    with open(path, encoding="utf-8") as stream:
        try:
            documents = list(yaml.safe_load_all(stream))
        except yaml.YAMLError as error:
            raise Unreadable(f"{path} cannot be read as YAML: {error}") from error
    events = [event for document in documents if isinstance(document, dict)
              for event in document.get("events", []) or []]
    if not events:
        raise Unreadable(f"{path} records no event")
    return events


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


def answer(arguments):
    question, rest = arguments[0], arguments[1:]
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


def gtest_cases(listed):
    """The cases a GoogleTest program's --gtest_list_tests output names, each
    as Suite.Name (a parameterised one as Prefix/Suite.Name/Index), in order."""
    cases, suite = [], None
    for line in listed.splitlines():
        if not line.strip():
            continue
        if not line.startswith(" "):
            suite = line.split("#", 1)[0].strip()
        elif suite:
            cases.append(suite + line.split("#", 1)[0].strip())
    return cases


def gtest_sections(output):
    """Each case GoogleTest ran, in the order of its output: its name, what
    it wrote between its [ RUN ] line and its verdict, and the verdict, OK,
    FAILED, or None where the output ends inside it (the process died)."""
    sections, current = [], None
    for line in output.splitlines():
        started = re.match(r"^\[ RUN      \] (\S+)$", line)
        ended = re.match(r"^\[ {7}OK \] (\S+)|^\[  FAILED  \] ([^\s,]+)", line)
        if started:
            current = {"test": started.group(1), "text": "", "verdict": None}
            sections.append(current)
        elif ended and current and (ended.group(1) or ended.group(2)) == current["test"]:
            current["verdict"] = "OK" if ended.group(1) else "FAILED"
            current = None
        elif current:
            current["text"] += line + "\n"
    return sections


def declared_tests(listing):
    """The tests of ctest's --show-only=json-v1 listing: each one's name, its
    command (as a list) and its properties by name."""
    try:
        tests = json.loads(listing)["tests"]
    except (ValueError, KeyError, TypeError) as error:
        raise Unreadable(f"not ctest's JSON listing of tests: {error}") from error
    return [{"name": test["name"], "command": test.get("command", []),
             "properties": {item["name"]: item["value"] for item in test.get("properties", [])}}
            for test in tests]
