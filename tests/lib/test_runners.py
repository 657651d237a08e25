#!/usr/bin/env python3
"""The suite's own runners and checkers, each given inputs it must pass and
inputs it must reject: the configure-case runner, the flow runner, the
reader's command line, the timeouts check, the matrix check, the flows'
C++-runtime and stand-in checks, the row file's strings, and install-deps.sh.
A checker that weakens turns one of these red.

  test_runners.py CMAKE
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

# The checkout is left as it is: no compiled modules beside the sources.
sys.dont_write_bytecode = True
LIB = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(LIB))
sys.path.insert(0, LIB)
sys.path.insert(0, os.path.join(ROOT, "tests", "rows"))
import built  # noqa: E402
import flow  # noqa: E402
import matrix  # noqa: E402

CMAKE = "cmake"


def run(*command, env=None, cwd=None):
    environment = dict(os.environ, **(env or {}))
    result = subprocess.run([str(part) for part in command], capture_output=True, text=True,
                            env=environment, cwd=cwd, check=False)
    return result.returncode, result.stdout, result.stderr


def write(path, text, mode=0o644):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as stream:
        stream.write(text)
    os.chmod(path, mode)
    return path


class Workspace(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="zorv-runners-")
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)

    def stand_in(self, name, body):
        """A program of that name, in a directory of stand-ins."""
        return write(os.path.join(self.work, "bin", name),
                     f"#!{sys.executable}\n" + textwrap.dedent(body), 0o755)


class CaseRunner(Workspace):
    """run_case.py compares the status, the whole of standard error and the
    lines of standard output, for every case, and shows what differs."""

    # Files of the case, what the stand-in configure does (status, stdout,
    # stderr), options, the runner's status, and what it must print.
    CASES = [
        ("as expected", {"args.txt": "-DX=1\n"}, (0, "-- done\n", ""), [], 0, "as expected"),
        ("stderr where none is stated", {}, (0, "", "CMake Warning: unused\n"), [], 1,
         "{+CMake Warning: unused+}"),
        ("one word differs", {"stderr.txt": "CMake Error: the line to add\n", "result.txt": "1\n"},
         (1, "", "CMake Error: the line to mend\n"), [], 1, "[-add-]{+mend+}"),
        ("fails, where success is expected", {}, (1, "", ""), [], 1,
         "exit status: expected 0"),
        ("succeeds, where failure is expected", {"result.txt": "1\n"}, (0, "", ""), [], 1,
         "exit status: expected 1"),
        ("a line of stdout missing", {"stdout.txt": "-- cpuinfo: the line\n"},
         (0, "-- another\n", ""), [], 1, "expected the line"),
        ("white space as a user reads it", {"stdout.txt": "-- cpuinfo:   the line\n"},
         (0, "-- cpuinfo: the line\n", ""), [], 0, "as expected"),
        ("mended: clean, whatever the case says", {"result.txt": "1\n", "stderr.txt": "x\n"},
         (0, "", ""), ["--clean"], 0, "as expected"),
        ("mended, and still failing", {"result.txt": "1\n", "stderr.txt": "x\n"},
         (1, "", "x\n"), ["--clean"], 1, "exit status: expected 0"),
    ]

    def test_cases(self):
        cmake = self.stand_in("cmake", """\
            import os, sys
            sys.stdout.write(os.environ["FAKE_STDOUT"])
            sys.stderr.write(os.environ["FAKE_STDERR"])
            sys.exit(int(os.environ["FAKE_STATUS"]))
            """)
        for name, files, (status, out, err), options, expected, said in self.CASES:
            with self.subTest(case=name):
                case = os.path.join(self.work, "cases", name.replace(" ", "-"))
                os.makedirs(case)
                for file_name, text in files.items():
                    write(os.path.join(case, file_name), text)
                got, stdout, stderr = run(
                    sys.executable, os.path.join(LIB, "run_case.py"), *options, case, ROOT,
                    os.path.join(self.work, "out", name.replace(" ", "-")), cmake,
                    env={"FAKE_STATUS": str(status), "FAKE_STDOUT": out, "FAKE_STDERR": err})
                self.assertEqual(got, expected, stdout + stderr)
                self.assertIn(said, stdout + stderr)


class FlowRunner(Workspace):
    """flow.py exits 0 only for a flow that passes; a failing or faulty flow
    exits 1, with its message, the steps it ran and the command to run it
    again."""

    FLOWS = """\
        import sys
        from flow import expect, step

        def passes(row, work, said="ok"):
            step(sys.executable, "-c", "pass")
            return said

        def fails(row, work):
            step(sys.executable, "-c", "print(1)")
            expect(False, "the check failed on purpose")

        def faults(row, work):
            raise ValueError("a fault of the flow's own code")

        def fails_a_step(row, work):
            step(sys.executable, "-c", "pass", env={"ZORV_SEEN": "before"})
            step(sys.executable, "-c", "import sys; sys.exit(3)")
        """
    # The flow, its parameters, the runner's status, and what it must print.
    CASES = [
        ("passes", ["said=as it should"], 0, ["runner_cases.passes: as it should"]),
        ("fails", [], 1, ["the check failed on purpose", "the steps it ran, in order:",
                          "-c 'print(1)'", "run the flow again with:"]),
        ("faults", [], 1, ["Traceback", "ValueError: a fault of the flow's own code"]),
        ("fails_a_step", [], 1, ["failed (3)", "ZORV_SEEN=before", "sys.exit(3)"]),
        ("passes", ["not-a-parameter"], 2, ["flow.py ROW WORK FILE.FUNCTION"]),
    ]

    def test_flows(self):
        flows = os.path.join(self.work, "flows")
        write(os.path.join(flows, "runner_cases.py"), textwrap.dedent(self.FLOWS))
        row_file = write(os.path.join(self.work, "row.json"),
                         json.dumps({"source": ROOT, "flows": flows}))
        for name, parameters, expected, said in self.CASES:
            with self.subTest(flow=name, parameters=parameters):
                got, out, err = run(sys.executable, os.path.join(LIB, "flow.py"), row_file,
                                    os.path.join(self.work, "work", name),
                                    f"runner_cases.{name}", *parameters)
                self.assertEqual(got, expected, out + err)
                for text in said:
                    self.assertIn(text, out + err)
        # The step before the failing one is shown before it.
        _, out, err = run(sys.executable, os.path.join(LIB, "flow.py"), row_file,
                          os.path.join(self.work, "work", "again"), "runner_cases.fails_a_step")
        journal = err[err.index("the steps it ran, in order:"):]
        self.assertLess(journal.index("ZORV_SEEN=before"), journal.index("sys.exit(3)"))


class ReaderCommandLine(Workspace):
    """built.py fails where it cannot read what it is asked about."""

    def test_unreadable(self):
        text = write(os.path.join(self.work, "not-elf.o"), "not an object\n")
        for arguments in (["sections", os.path.join(self.work, "missing.o")],
                          ["code-kind", text], ["no-such-question", text], []):
            with self.subTest(arguments=arguments):
                got, out, err = run(sys.executable, os.path.join(LIB, "built.py"), *arguments)
                self.assertEqual(got, 1, out + err)
                self.assertTrue(err.strip())

    def test_weak_and_unique_definitions_are_global(self):
        table = [{"name": name, "binding": binding, "section": "1"}
                 for name, binding in (("g", "GLOBAL"), ("w", "WEAK"), ("u", "UNIQUE"),
                                       ("l", "LOCAL"))]
        self.assertEqual([symbol["name"] for symbol in built.global_symbols(table)],
                         ["g", "w", "u"])


class Timeouts(Workspace):
    """check_test_timeouts.py fails any test, the first included, whose
    timeout or kind is not as the README's table says, for its launcher."""

    def listing(self, tests):
        path = write(os.path.join(self.work, "listing.json"), json.dumps({"tests": tests}))
        return self.stand_in("ctest", f"""\
            import sys
            sys.stdout.write(open({path!r}).read())
            """)

    @staticmethod
    def entry(name, timeout, labels, command=("/b/program",)):
        properties = [{"name": "LABELS", "value": labels}] if labels is not None else []
        if timeout is not None:
            properties.append({"name": "TIMEOUT", "value": timeout})
        return {"name": name, "command": list(command), "properties": properties}

    def test_listings(self):
        valgrind = ("/usr/bin/valgrind", "--tool=memcheck", "/b/cpuinfo_test")
        # The first test's timeout and labels, its launcher, and the status.
        cases = [("as the table says", 60, ["check"], ("/b/cpuinfo_test",), 0),
                 ("the first test's timeout wrong", 61, ["check"], ("/b/cpuinfo_test",), 1),
                 ("the first test without a kind", 60, [], ("/b/cpuinfo_test",), 1),
                 ("the first test without a timeout", None, ["check"], ("/b/cpuinfo_test",), 1),
                 ("under valgrind, unscaled", 60, ["check"], valgrind, 1),
                 ("under valgrind, scaled", 300, ["check"], valgrind, 0)]
        for name, timeout, labels, command, expected in cases:
            scale = 5 if command == valgrind else 1
            with self.subTest(case=name):
                ctest = self.listing([
                    self.entry("cpuinfo_test", timeout, labels, command),
                    self.entry("every_test_has_a_timeout", 60 * scale, ["check"]),
                    self.entry("a_sub_build", 300 * scale, ["sub-build"])])
                got, out, err = run(sys.executable,
                                    os.path.join(ROOT, "tests", "rows", "check_test_timeouts.py"),
                                    ctest, self.work, "", "every_test_has_a_timeout",
                                    "cpuinfo_test", os.path.join(ROOT, "tests", "README.md"))
                self.assertEqual(got, expected, out + err)
        # A test that configures or builds, read from its command and the
        # script it runs, has a building kind's timeout.
        script = write(os.path.join(self.work, "builds.cmake"),
                       "execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR})\n")
        quiet = write(os.path.join(self.work, "checks.cmake"),
                      "execute_process(COMMAND ${CMAKE_COMMAND} -E echo built)\n")
        cases = [("handed a CMake, as a check", ("/usr/bin/python3", "/t/runners.py", "/usr/bin/cmake"),
                  60, ["check"], 1),
                 ("handed a CMake, as a sub-build", ("/usr/bin/python3", "/t/runners.py",
                                                     "/usr/bin/cmake"), 300, ["sub-build"], 0),
                 ("handed a CMake in a -D, as a tool", ("/usr/bin/cmake", "-DCMAKE=/o/cmake-4.3.1",
                                                        "-P", quiet), 120, ["tool"], 1),
                 ("a script that builds, as a check", ("/usr/bin/cmake", "-P", script), 60, ["check"], 1),
                 ("a script that echoes, as a check", ("/usr/bin/cmake", "-P", quiet), 60, ["check"], 0)]
        for name, command, timeout, labels, expected in cases:
            with self.subTest(case=name):
                ctest = self.listing([
                    self.entry("cpuinfo_test", 60, ["check"], ("/b/cpuinfo_test",)),
                    self.entry("every_test_has_a_timeout", 60, ["check"]),
                    self.entry("a_test", timeout, labels, command)])
                got, out, err = run(sys.executable,
                                    os.path.join(ROOT, "tests", "rows", "check_test_timeouts.py"),
                                    ctest, self.work, "", "every_test_has_a_timeout",
                                    "cpuinfo_test", os.path.join(ROOT, "tests", "README.md"))
                self.assertEqual(got, expected, out + err)
                if expected:
                    self.assertIn("a_test: of kind", out + err)
        # A listing without the check itself, or without any test, proves nothing.
        for tests in ([self.entry("cpuinfo_test", 60, ["check"])], []):
            with self.subTest(tests=[test["name"] for test in tests]):
                got, out, err = run(sys.executable,
                                    os.path.join(ROOT, "tests", "rows", "check_test_timeouts.py"),
                                    self.listing(tests), self.work, "",
                                    "every_test_has_a_timeout", "cpuinfo_test",
                                    os.path.join(ROOT, "tests", "README.md"))
                self.assertEqual(got, 1, out + err)


class MatrixCheck(Workspace):
    """matrix.py check passes the files as it writes them, and fails each
    one changed, a table that lacks a row, and a claim it does not know."""

    FILES = ("tests/rows/matrix.py", "cmake/toolchains/arm-targets.cmake", "CMakePresets.json",
             "README.md", "tests/README.md")

    def copy(self, name):
        top = os.path.join(self.work, name)
        for path in self.FILES:
            os.makedirs(os.path.dirname(os.path.join(top, path)), exist_ok=True)
            shutil.copy(os.path.join(ROOT, path), os.path.join(top, path))
        return top

    @staticmethod
    def edit(top, path, old, new):
        with open(os.path.join(top, path), encoding="utf-8") as stream:
            text = stream.read()
        if old not in text:
            raise AssertionError(f"{path} holds no {old!r} to change")
        write(os.path.join(top, path), text.replace(old, new, 1))

    def test_check(self):
        last = matrix.ROWS[-1]
        table_line = f"| `{last['name']}` | {last['proves']} |\n"
        cases = [  # name, file, text, replaced by, status
            ("as written", None, "", "", 0),
            ("a preset changed", "CMakePresets.json", '"version": 6', '"version": 7', 1),
            ("the table's last row gone", "tests/README.md", table_line, "", 1),
            ("the count of rows wrong", "README.md", f"runs {len(matrix.ROWS)} rows",
             f"runs {len(matrix.ROWS) + 1} rows", 1),
            ("a claim misspelt", "tests/rows/matrix.py", '"flag-sets"]', '"flag-set"]', 1),
        ]
        for name, path, old, new, expected in cases:
            with self.subTest(case=name):
                top = self.copy(name.replace(" ", "-"))
                if path:
                    self.edit(top, path, old, new)
                got, out, err = run(sys.executable,
                                    os.path.join(top, "tests", "rows", "matrix.py"), "check")
                self.assertEqual(got, expected, out + err)

    def test_unknown_claims(self):
        self.assertEqual(matrix.unknown_claims(["gcc", "flag-sets", "lto=fat", "arm=armhf",
                                                "optimised@Release", "std=c++20", "level=-O3"]),
                         [])
        self.assertEqual(matrix.unknown_claims(["flag-set", "lto=thick", "arm=arm64", "std=20",
                                                "level=3", "gcc@"]),
                         ["flag-set", "lto=thick", "arm=arm64", "std=20", "level=3"])


class FlowChecks(unittest.TestCase):
    """The checks the flows share reject what they are there to reject."""

    def test_needs_no_cxx_runtime(self):
        # What the file needs, what it may need beside the C library (None:
        # anything but a C++ runtime), and whether the check passes.
        only = ("libzorv_c.so",)
        cases = [(["libc.so.6"], only, True), (["libzorv_c.so", "libc.so.6"], only, True),
                 (["libother.so", "libc.so.6"], None, True),
                 (["libm.so.6", "libc.so.6"], None, False),
                 (["libstdc++.so.6", "libc.so.6"], None, False),
                 (["libc++.so.1", "libc.so.6"], None, False),
                 (["libsupc++.so.1", "libc.so.6"], None, False), (["libgcc_s.so.1"], only, False),
                 (["libother.so", "libc.so.6"], only, False), (["libzorv_c.so"], only, False)]
        original = built.program
        self.addCleanup(setattr, built, "program", original)
        for needed, allowed, passes in cases:
            with self.subTest(needed=needed, only=allowed):
                built.program = lambda tool, path, needed=needed: {"needed": needed}
                try:
                    flow.needs_no_cxx_runtime({"readelf": "readelf"}, "/b/library.so",
                                              only=allowed)
                    passed = True
                except flow.Failed:
                    passed = False
                self.assertEqual(passed, passes)

    def test_static_programs_carry_no_runtime(self):
        original = (built.program, built.symbols)
        self.addCleanup(lambda: (setattr(built, "program", original[0]),
                                 setattr(built, "symbols", original[1])))
        built.program = lambda tool, path: {"needed": []}
        for names, passes in ((["_zorv_get_cpu_string", "main"], True),
                              (["_zorv_get_cpu_string", "__gxx_personality_v0"], False),
                              (["main"], False)):
            with self.subTest(names=names):
                built.symbols = lambda tool, path, names=names: [{"name": n} for n in names]
                try:
                    flow.needs_no_cxx_runtime({"readelf": "readelf"}, "/b/program")
                    passed = True
                except flow.Failed:
                    passed = False
                self.assertEqual(passed, passes)

    def test_stand_in(self):
        for stand_in in (True, False):
            for names in (["_zorv_get_cpu_string", "__assert13"], ["_zorv_get_cpu_string"]):
                with self.subTest(stand_in=stand_in, names=names):
                    passes = ("__assert13" in names) == stand_in
                    try:
                        flow.expect_stand_in({"stand_in": stand_in}, names, "the objects")
                        passed = True
                    except flow.Failed as error:
                        passed = False
                        self.assertIn(f"expect the stand-in: {stand_in}", str(error))
                    self.assertEqual(passed, passes)


class RowFile(Workspace):
    """The row file carries any text a path or a flag may hold."""

    def test_strings(self):
        text = 'a "quoted" \\ back\\slash\ttab\nline | # $x \' é'
        source = write(os.path.join(self.work, "value.txt"), text)
        script = write(os.path.join(self.work, "write.cmake"), textwrap.dedent(f"""\
            include([==[{os.path.join(LIB, "row_file.cmake")}]==])
            file(READ [==[{source}]==] value)
            set(configuration Debug)
            zorv_json_members(members "text|${{value}}" "configured|in @config@")
            file(WRITE [==[{self.work}/row.json]==] "{{${{members}}}}")
            """))
        status, out, err = run(CMAKE, "-P", script)
        self.assertEqual(status, 0, out + err)
        with open(os.path.join(self.work, "row.json"), encoding="utf-8") as stream:
            self.assertEqual(json.load(stream), {"text": text, "configured": "in Debug"})


class InstallDeps(Workspace):
    """install-deps.sh installs what every row named needs, as the matrix
    says, and only what is missing: seen through a stand-in package query and
    a stand-in apt-get."""

    def test_rows(self):
        log = os.path.join(self.work, "apt-get.log")
        installed = os.path.join(self.work, "installed.txt")
        self.stand_in("dpkg-query", f"""\
            import sys
            if sys.argv[-1] in open({installed!r}).read().split():
                print("install ok installed")
            """)
        self.stand_in("id", "print(0)\n")
        self.stand_in("apt-get", f"""\
            import sys
            open({log!r}, "a").write(" ".join(sys.argv[1:]) + "\\n")
            """)
        path = os.path.join(self.work, "bin") + os.pathsep + os.environ["PATH"]
        # The jobs named, what the machine has, and what must be installed.
        both = sorted(set(matrix.packages("gcc-debug")) | set(matrix.packages("lint")))
        cases = [(["gcc-debug", "lint"], [], both),
                 (["lint", "gcc-debug"], ["cmake", "g++"],
                  [package for package in both if package not in ("cmake", "g++")]),
                 (["example"], [], matrix.packages("example")),
                 (["gcc-debug"], matrix.packages("gcc-debug"), None)]
        for jobs, has, expected in cases:
            with self.subTest(jobs=jobs, has=has):
                write(installed, " ".join(has))
                if os.path.exists(log):
                    os.remove(log)
                status, out, err = run("bash", os.path.join(ROOT, "scripts", "install-deps.sh"),
                                       *jobs, env={"PATH": path})
                self.assertEqual(status, 0, out + err)
                calls = []
                if os.path.exists(log):
                    with open(log, encoding="utf-8") as stream:
                        calls = stream.read().splitlines()
                if expected is None:
                    self.assertEqual(calls, [])
                    continue
                install = [call for call in calls if call.startswith("install ")]
                self.assertEqual(len(install), 1, calls)
                named = [word for word in install[0].split()[1:] if not word.startswith("-")]
                self.assertEqual(sorted(named), sorted(expected))


if __name__ == "__main__":
    if len(sys.argv) > 1:
        CMAKE = sys.argv.pop(1)
    unittest.main(verbosity=1)
