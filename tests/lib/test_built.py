#!/usr/bin/env python3
"""The reader's own cases, on small fixtures: what it must find, and what it
must not."""
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

# The checkout is left as it is: no compiled modules beside the sources.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import built  # noqa: E402


class CompileCommand(unittest.TestCase):
    """The object is found by its path, however the generator spelled it."""

    def database(self, entries):
        handle, path = tempfile.mkstemp(suffix=".json")
        with os.fdopen(handle, "w") as stream:
            json.dump(entries, stream)
        self.addCleanup(os.remove, path)
        return path

    def test_outputs_as_generators_write_them(self):
        cases = [  # directory, the output as written, the object asked for
            ("/b/main", "CMakeFiles/m.dir/a.cpp.o", "/b/main/CMakeFiles/m.dir/a.cpp.o"),
            ("/b", "./main/CMakeFiles/m.dir/a.cpp.o", "/b/main/CMakeFiles/m.dir/a.cpp.o"),
            ("/b/x", "../main/CMakeFiles/m.dir/a.cpp.o", "/b/main/CMakeFiles/m.dir/a.cpp.o"),
            ("/b p/main", "CMakeFiles/m.dir/a.cpp.o", "/b p/main/CMakeFiles/m.dir/a.cpp.o"),
        ]
        for directory, output, wanted in cases:
            with self.subTest(output=output):
                path = self.database([
                    {"directory": "/b", "command": "c++ -o other.o -c o.cpp", "file": "/s/o.cpp"},
                    {"directory": directory, "command": f"c++ -O2 -o {output} -c /s/a.cpp",
                     "file": "/s/a.cpp"}])
                self.assertEqual(built.compile_command(path, wanted),
                                 f"c++ -O2 -o {output} -c /s/a.cpp")

    def test_the_output_key_is_relative_to_the_top_of_the_build(self):
        path = self.database([{"directory": "/b/main", "file": "/s/a.cpp",
                               "command": "c++ -o CMakeFiles/m.dir/a.cpp.o -c /s/a.cpp",
                               "output": "main/CMakeFiles/m.dir/a.cpp.o"}])
        top = os.path.dirname(path)
        self.assertEqual(built.compile_command(path, "/b/main/CMakeFiles/m.dir/a.cpp.o"),
                         "c++ -o CMakeFiles/m.dir/a.cpp.o -c /s/a.cpp")
        self.assertEqual(built.compile_command(path, f"{top}/main/CMakeFiles/m.dir/a.cpp.o"),
                         "c++ -o CMakeFiles/m.dir/a.cpp.o -c /s/a.cpp")

    def test_an_object_no_entry_made_is_not_found(self):
        path = self.database([{"directory": "/b", "command": "c++ -o a.o -c a.cpp",
                               "file": "/s/a.cpp"}])
        with self.assertRaises(built.Unreadable):
            built.compile_command(path, "/b/main/a.o")


class GoogleTestOutput(unittest.TestCase):
    """A program's cases as it lists them, and each case's part of its output."""

    def test_listed_cases(self):
        listed = ("CallSpy.\n  CountsEachCallItWraps\nCpuStringDeathTest/LengthCheck.\n"
                  "  Holds/0  # GetParam() = strlen reports 49\n  Holds/1  # GetParam() = x\n\n")
        self.assertEqual(built.gtest_cases(listed), [
            "CallSpy.CountsEachCallItWraps", "CpuStringDeathTest/LengthCheck.Holds/0",
            "CpuStringDeathTest/LengthCheck.Holds/1"])
        self.assertEqual(built.gtest_cases(""), [])

    def test_sections(self):
        output = ("[==========] Running 3 tests\n[ RUN      ] A.b\nx.cpp:1: Failure\n"
                  "[  FAILED  ] A.b (0 ms)\n[ RUN      ] A.bc\n[       OK ] A.bc (0 ms)\n"
                  "[ RUN      ] P/L.h/1\nwhere [  FAILED  ] A.b is named\n"
                  "[  FAILED  ] P/L.h/1, where GetParam() = 2 (1 ms)\n"
                  "[ RUN      ] A.d\ndied here\n")
        self.assertEqual(built.gtest_sections(output), [
            {"test": "A.b", "text": "x.cpp:1: Failure\n", "verdict": "FAILED"},
            {"test": "A.bc", "text": "", "verdict": "OK"},
            {"test": "P/L.h/1", "text": "where [  FAILED  ] A.b is named\n", "verdict": "FAILED"},
            {"test": "A.d", "text": "died here\n", "verdict": None}])


class LinkCommand(unittest.TestCase):
    def test_reads_the_bracketed_list(self):
        handle, path = tempfile.mkstemp(suffix=".cmake")
        with os.fdopen(handle, "w") as stream:
            stream.write("set(LINK_COMMAND [==[/usr/bin/g++;-O2;-flto=auto;-x;a b]==])\n")
        self.addCleanup(os.remove, path)
        self.assertEqual(built.link_command(path), ["/usr/bin/g++", "-O2", "-flto=auto", "-x", "a b"])


def compiled(work, name, source, *options):
    """A file the host's C compiler (cc, which g++ brings) makes of source."""
    compiler = shutil.which("cc")
    if compiler is None:
        raise AssertionError("the reader's cases need the host's C compiler: install g++")
    source_path = os.path.join(work, f"{name}.c")
    with open(source_path, "w", encoding="utf-8") as stream:
        stream.write(source)
    output = os.path.join(work, name)
    done = subprocess.run([compiler, *options, source_path, "-o", output], capture_output=True,
                          text=True, check=False)
    if done.returncode != 0:
        raise AssertionError(f"{compiler} could not build the fixture {name}: {done.stderr}")
    return output


def arm_object(path, attributes):
    """A relocatable ELF file for 32-bit ARM holding only build attributes
    (tag number, value) in an "aeabi" file subsection, as an assembler
    writes them: what the reader must read without an ARM toolchain here."""
    def uleb(value):
        out = bytearray()
        while True:
            byte, value = value & 0x7F, value >> 7
            out.append(byte | (0x80 if value else 0))
            if not value:
                return bytes(out)
    body = b"".join(uleb(tag) + uleb(value) for tag, value in attributes)
    file_subsection = b"\x01" + struct.pack("<I", 5 + len(body)) + body
    vendor = b"aeabi\0" + file_subsection
    contents = b"A" + struct.pack("<I", 4 + len(vendor)) + vendor
    names = b"\0.ARM.attributes\0.shstrtab\0"
    header_size, section_size = 52, 40
    contents_at = header_size
    names_at = contents_at + len(contents)
    sections_at = (names_at + len(names) + 3) & ~3
    header = (b"\x7fELF\x01\x01\x01" + bytes(9)
              + struct.pack("<HHIIIIIHHHHHH", 1, 40, 1, 0, 0, sections_at, 0x05000000,
                            header_size, 0, 0, section_size, 3, 2))
    sections = (bytes(section_size)
                + struct.pack("<IIIIIIIIII", 1, 0x70000003, 0, 0, contents_at, len(contents),
                              0, 0, 1, 0)
                + struct.pack("<IIIIIIIIII", 17, 3, 0, 0, names_at, len(names), 0, 0, 1, 0))
    with open(path, "wb") as stream:
        stream.write(header + contents + names + bytes(sections_at - names_at - len(names))
                     + sections)
    return path


class Elf(unittest.TestCase):
    """ELF files read as they are, the host's and ARM's alike, each fact from
    its own entry; a file the reader cannot read is named."""

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="zorv-reader-")
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)

    SOURCE = ("#include <stdlib.h>\n"
              "__attribute__((visibility(\"hidden\"))) void *hidden_one(void) "
              "{ return malloc(3); }\n"
              "int exported_one(void) { return 1; }\n"
              "int kept_state = 4;\n")

    def test_symbols_and_sections(self):
        path = compiled(self.work, "object.o", self.SOURCE, "-c", "-O1", "-fPIC")
        table = {symbol["name"]: symbol for symbol in built.symbols(path)}
        read = {name: (table[name]["binding"], table[name]["visibility"], table[name]["type"],
                       table[name]["section"] == "UND")
                for name in ("hidden_one", "exported_one", "kept_state", "malloc")}
        self.assertEqual(read, {"hidden_one": ("GLOBAL", "HIDDEN", "FUNC", False),
                                "exported_one": ("GLOBAL", "DEFAULT", "FUNC", False),
                                "kept_state": ("GLOBAL", "DEFAULT", "OBJECT", False),
                                "malloc": ("GLOBAL", "DEFAULT", "NOTYPE", True)})
        sections = {section["name"]: section for section in built.sections(path)}
        self.assertIn("X", sections[".text"]["flags"])
        self.assertNotIn("W", sections[".text"]["flags"])
        self.assertIn("W", sections[".data"]["flags"])
        self.assertEqual(sections[".data"]["size"], 4)
        self.assertEqual(built.code_kind(path), "machine")
        self.assertEqual(built.elf_machine(path), built.elf_machine(sys.executable))
        with self.assertRaisesRegex(built.Unreadable, "dynamic symbol table"):
            built.symbols(path, dynamic=True)

    def test_programs(self):
        cases = [  # options, and what is read of the program
            (("-pie", "-fPIE", "-Wl,-z,now", "-Wl,-z,relro"),
             {"pie": True, "bind-now": True, "relro": True}),
            (("-pie", "-fPIE", "-Wl,-z,lazy", "-Wl,-z,relro"),
             {"pie": True, "bind-now": False, "relro": True}),
            (("-no-pie", "-Wl,-z,now", "-Wl,-z,norelro"),
             {"pie": False, "bind-now": True, "relro": False}),
        ]
        main = "int main(void) { return 0; }\n"
        for number, (options, expected) in enumerate(cases):
            with self.subTest(options=options):
                path = compiled(self.work, f"program{number}", main, *options)
                facts = built.program(path)
                self.assertEqual({key: facts[key] for key in expected}, expected)
                self.assertIn("libc.so.6", facts["needed"])
                self.assertTrue(any(text.startswith("GCC:") for text in facts["comment"]),
                                facts["comment"])
        library = compiled(self.work, "library.so", self.SOURCE, "-shared", "-fPIC")
        exported = {s["name"] for s in built.symbols(library, dynamic=True) if s["section"] != "UND"}
        self.assertIn("exported_one", exported)
        self.assertNotIn("hidden_one", exported)
        # A copy with its dynamic symbol table emptied reads as exporting
        # nothing; the file itself, and its other tables, stay as they were.
        emptied = built.with_section_emptied(library, ".dynsym",
                                             os.path.join(self.work, "emptied.so"))
        self.assertEqual(built.symbols(emptied, dynamic=True), [])
        self.assertIn("exported_one", {s["name"] for s in built.symbols(emptied)})
        self.assertIn("exported_one", {s["name"] for s in built.symbols(library, dynamic=True)})
        with self.assertRaisesRegex(built.Unreadable, "no section .nosuch"):
            built.with_section_emptied(library, ".nosuch", os.path.join(self.work, "none.so"))
        with self.assertRaisesRegex(built.Unreadable, "no loadable segment"):
            built.program(compiled(self.work, "object2.o", main, "-c"))

    def test_arm_attributes(self):
        # Tag_CPU_arch 6, Tag_THUMB_ISA_use 9, Tag_FP_arch 10, Tag_Advanced_SIMD_arch
        # 12, Tag_ABI_VFP_args 28, and one the checks do not compare (Tag_ABI_enum_size 26).
        cases = [
            ([(6, 10), (9, 2), (10, 4), (28, 1), (26, 2)],
             ["Tag_CPU_arch: v7", "Tag_THUMB_ISA_use: Thumb-2", "Tag_FP_arch: VFPv3-D16",
              "Tag_ABI_VFP_args: VFP registers"]),
            ([(6, 14), (9, 2), (10, 7), (12, 3), (28, 1)],
             ["Tag_CPU_arch: v8", "Tag_THUMB_ISA_use: Thumb-2", "Tag_FP_arch: FP for ARMv8",
              "Tag_Advanced_SIMD_arch: NEON for ARMv8", "Tag_ABI_VFP_args: VFP registers"]),
            ([(6, 4)], ["Tag_CPU_arch: v5TE"]),
            ([(6, 99)], ["Tag_CPU_arch: 99"]),
        ]
        for number, (attributes, expected) in enumerate(cases):
            with self.subTest(attributes=attributes):
                path = arm_object(os.path.join(self.work, f"arm{number}.o"), attributes)
                self.assertEqual(built.elf_machine(path), ("EM_ARM", 32))
                self.assertEqual(built.arm_attributes([path]), expected)
        host = compiled(self.work, "host.o", "int f(void) { return 0; }\n", "-c")
        with self.assertRaisesRegex(built.Unreadable, "no ARM build attributes"):
            built.arm_attributes([host])

    def test_unreadable_files_are_named(self):
        text = os.path.join(self.work, "not-elf.o")
        with open(text, "w", encoding="utf-8") as stream:
            stream.write("INPUT(libc.so.6)\n")
        whole = compiled(self.work, "whole.o", "int f(void) { return 0; }\n", "-c")
        truncated = os.path.join(self.work, "truncated.o")
        with open(whole, "rb") as source, open(truncated, "wb") as stream:
            stream.write(source.read()[:60])
        for path in (text, truncated):
            for read in (built.symbols, built.sections, built.program, built.elf_machine,
                         lambda p: built.arm_attributes([p])):
                with self.subTest(path=os.path.basename(path), read=read):
                    with self.assertRaises(built.Unreadable) as raised:
                        read(path)
                    self.assertIn(path, str(raised.exception))


class ConfigureLog(unittest.TestCase):
    """CMake's configure log read as YAML: its events, whatever the layout of
    the text; a log that is no YAML, or records nothing, is named."""

    def test_events(self):
        work = tempfile.mkdtemp(prefix="zorv-reader-")
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        cases = [  # the log, and the exit codes of ZORV_HAVE_ASSERT13's records (None: unreadable)
            ("---\nevents:\n  -\n    kind: \"try_compile-v1\"\n    buildResult:\n"
             "      variable: \"ZORV_HAVE_ASSERT13\"\n      cached: true\n      exitCode: 2\n...\n",
             [2]),
            ("---\nevents:\n- {kind: try_compile-v1, buildResult: {exitCode: 0, "
             "variable: ZORV_HAVE_ASSERT13}}\n- {kind: message-v1, message: x}\n", [0]),
            ("---\nevents: [\n", None),
            ("---\nother: 1\n", None),
        ]
        for number, (text, codes) in enumerate(cases):
            with self.subTest(log=text):
                path = os.path.join(work, f"log{number}.yaml")
                with open(path, "w", encoding="utf-8") as stream:
                    stream.write(text)
                if codes is None:
                    with self.assertRaises(built.Unreadable) as raised:
                        built.configure_log_events(path)
                    self.assertIn(path, str(raised.exception))
                    continue
                events = built.configure_log_events(path)
                self.assertEqual([event["buildResult"]["exitCode"] for event in events
                                  if event.get("buildResult", {}).get("variable")
                                  == "ZORV_HAVE_ASSERT13"], codes)


class CacheNames(unittest.TestCase):
    """Every entry of a CMakeCache.txt is named, whatever its name holds or
    its value says; comments and blank lines are none."""

    def test_names(self):
        work = tempfile.mkdtemp(prefix="zorv-reader-")
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        path = os.path.join(work, "CMakeCache.txt")
        with open(path, "w", encoding="utf-8") as stream:
            stream.write("# This is the CMakeCache file.\n//Path to a program.\n"
                         "GTest_DIR:PATH=/usr/lib/cmake/GTest\n\n"
                         '"odd:name=x":STRING=a:B=c\n'
                         "ZORV_TEST_WRAPPER-ADVANCED:INTERNAL=1\n"
                         "ZORV_ROW-STRINGS:INTERNAL=a;b\nZORV_PART-ADVANCED:STRING=x\n"
                         "FIND_PACKAGE_MESSAGE_DETAILS_GTest:INTERNAL=[/usr/lib][v1.12.1()]\n"
                         "not an entry\n//GTest_ROOT:PATH=commented\n")
        self.assertEqual(built.cache_names(path),
                         ["GTest_DIR", "odd:name=x", "ZORV_PART-ADVANCED",
                          "FIND_PACKAGE_MESSAGE_DETAILS_GTest"])


class ModuleSymbols(unittest.TestCase):
    """The module's symbols are read only where each operation is among
    those defined: the first and the second alike."""

    def test_each_operation(self):
        originals = (built.module_code, built.symbols)
        self.addCleanup(lambda: (setattr(built, "module_code", originals[0]),
                                 setattr(built, "symbols", originals[1])))
        built.module_code = lambda link_file, work_dir, files: ["/b/cpuinfo.o"]
        for defined in ([], list(built.OPERATIONS[:1]), list(built.OPERATIONS[1:]),
                        list(built.OPERATIONS)):
            with self.subTest(defined=defined):
                built.symbols = lambda path, d=defined: [
                    {"name": name, "binding": "GLOBAL", "visibility": "HIDDEN", "section": "1",
                     "type": "FUNC"} for name in d]
                if defined == list(built.OPERATIONS):
                    names = {s["name"] for s in built.module_symbols("l", "w", ["o"])}
                    self.assertEqual(names, set(built.OPERATIONS))
                else:
                    with self.assertRaises(built.Unreadable):
                        built.module_symbols("l", "w", ["o"])



class EntryWords(unittest.TestCase):
    """A compile database entry read as the words the compiler is given,
    whichever way the generator wrote them, checked by the entry's source."""

    def test_entries(self):
        cases = [
            ("its arguments",
             {"directory": "/b", "file": "/s/a.cpp", "arguments": ["g++", "-c", "/s/a.cpp"]},
             ["g++", "-c", "/s/a.cpp"]),
            ("a command, quoted",
             {"directory": "/b", "file": "/s x/a.cpp",
              "command": 'g++ "-I/s x" -o a.o -c "/s x/a.cpp"'},
             ["g++", "-I/s x", "-o", "a.o", "-c", "/s x/a.cpp"]),
            ("a Makefile generator's, its $ doubled",
             {"directory": "/b", "file": "/#1 $x/a.cpp",
              "command": 'g++ "-I/#1 \\$$x" -o a.o -c "/#1 \\$$x/a.cpp"'},
             ["g++", "-I/#1 $x", "-o", "a.o", "-c", "/#1 $x/a.cpp"]),
            ("a command of another source",
             {"directory": "/b", "file": "/s/a.cpp", "command": "g++ -c /s/other.cpp"}, None)]
        for name, entry, words in cases:
            with self.subTest(case=name):
                if words is None:
                    with self.assertRaisesRegex(built.Unreadable, "gives no -c of it"):
                        built.entry_words(entry)
                else:
                    self.assertEqual(built.entry_words(entry), words)
