#!/usr/bin/env python3
"""The reader's own cases, on small fixtures: what it must find, and what it
must not."""
import json
import os
import sys
import tempfile
import unittest
import unittest.mock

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


class LinkCommand(unittest.TestCase):
    def test_reads_the_bracketed_list(self):
        handle, path = tempfile.mkstemp(suffix=".cmake")
        with os.fdopen(handle, "w") as stream:
            stream.write("set(LINK_COMMAND [==[/usr/bin/g++;-O2;-flto=auto;-x;a b]==])\n")
        self.addCleanup(os.remove, path)
        self.assertEqual(built.link_command(path), ["/usr/bin/g++", "-O2", "-flto=auto", "-x", "a b"])


class Symbols(unittest.TestCase):
    def test_table_lines(self):
        lines = [  # a line readelf prints, and what it is read as
            ("     9: 0000000000000000    48 FUNC    GLOBAL HIDDEN     1 _zorv_get_cpu_string",
             ("FUNC", "GLOBAL", "HIDDEN", "1", "_zorv_get_cpu_string")),
            ("    12: 0000000000000000     0 NOTYPE  GLOBAL DEFAULT  UND malloc@GLIBC_2.2.5 (2)",
             ("NOTYPE", "GLOBAL", "DEFAULT", "UND", "malloc@GLIBC_2.2.5")),
            ("     3: 00000000     0 NOTYPE  LOCAL  DEFAULT    1 $t",
             ("NOTYPE", "LOCAL", "DEFAULT", "1", "$t")),
        ]
        for line, expected in lines:
            with self.subTest(line=line):
                match = built.SYMBOL.match(line)
                self.assertIsNotNone(match)
                self.assertEqual(match.groups(), expected)
        self.assertIsNone(built.SYMBOL.match("   Num:    Value          Size Type    Bind   Vis"))


class Program(unittest.TestCase):
    """A program's hardening as readelf shows it: each of PIE, BIND_NOW and
    RELRO read from its own entry, not from another one that is there."""

    SEGMENTS = ("  Type           Offset   VirtAddr           PhysAddr\n"
                "  LOAD           0x000000 0x0000000000000000 0x0000000000000000\n"
                "  GNU_STACK      0x000000 0x0000000000000000 0x0000000000000000\n"
                "  GNU_EH_FRAME   0x000000 0x0000000000000000 0x0000000000000000\n")
    RELRO = "  GNU_RELRO      0x002de8 0x0000000000003de8 0x0000000000003de8\n"
    NOW = " 0x000000000000001e (FLAGS)              BIND_NOW\n"
    PIE = " 0x000000006ffffffb (FLAGS_1)            Flags: NOW PIE\n"
    NEEDED = " 0x0000000000000001 (NEEDED)             Shared library: [libc.so.6]\n"

    def test_hardening(self):
        cases = [  # dynamic section, segments, and what is read
            (self.NEEDED + self.NOW + self.PIE, self.SEGMENTS + self.RELRO,
             {"pie": True, "bind-now": True, "relro": True}),
            (self.NEEDED + self.NOW + self.PIE, self.SEGMENTS, {"pie": True, "bind-now": True,
                                                                "relro": False}),
            (self.NEEDED, self.SEGMENTS + self.RELRO, {"pie": False, "bind-now": False,
                                                       "relro": True}),
            (self.NEEDED + " 0x000000006ffffffb (FLAGS_1)            Flags: PIE\n",
             self.SEGMENTS, {"pie": True, "bind-now": False, "relro": False}),
        ]
        original = built.run
        self.addCleanup(setattr, built, "run", original)
        for dynamic, segments, expected in cases:
            with self.subTest(dynamic=dynamic, segments=segments):
                built.run = lambda command, d=dynamic, s=segments: d if "--dynamic" in command else s
                with unittest.mock.patch("subprocess.run") as comment:
                    comment.return_value.stdout = ""
                    facts = built.program("readelf", "/b/program")
                self.assertEqual({key: facts[key] for key in expected}, expected)
                self.assertEqual(facts["needed"], ["libc.so.6"])


class ModuleSymbols(unittest.TestCase):
    """The module's symbols are read only where each operation is among
    those defined: the first and the second alike."""

    def test_each_operation(self):
        originals = (built.module_code, built.symbols)
        self.addCleanup(lambda: (setattr(built, "module_code", originals[0]),
                                 setattr(built, "symbols", originals[1])))
        built.module_code = lambda tool, link_file, work_dir, files: ["/b/cpuinfo.o"]
        for defined in ([], list(built.OPERATIONS[:1]), list(built.OPERATIONS[1:]),
                        list(built.OPERATIONS)):
            with self.subTest(defined=defined):
                built.symbols = lambda tool, path, d=defined: [
                    {"name": name, "binding": "GLOBAL", "visibility": "HIDDEN", "section": "1",
                     "type": "FUNC"} for name in d]
                if defined == list(built.OPERATIONS):
                    names = {s["name"] for s in built.module_symbols("r", "l", "w", ["o"])}
                    self.assertEqual(names, set(built.OPERATIONS))
                else:
                    with self.assertRaises(built.Unreadable):
                        built.module_symbols("r", "l", "w", ["o"])


# Every case, by name: one misnamed fails by this name (named_cases.py).
CASES = [
    "CompileCommand.test_outputs_as_generators_write_them",
    "CompileCommand.test_the_output_key_is_relative_to_the_top_of_the_build",
    "CompileCommand.test_an_object_no_entry_made_is_not_found",
    "LinkCommand.test_reads_the_bracketed_list", "Symbols.test_table_lines",
    "Program.test_hardening", "ModuleSymbols.test_each_operation",
]

if __name__ == "__main__":
    import named_cases  # noqa: E402  (beside this file)
    named_cases.run(globals(), CASES)
