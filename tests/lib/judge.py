#!/usr/bin/env python3
"""Runs one check on what was built: the work reads it (through built.py) into
a record, written as JSON beside the build, and checks.py's verdict on that
record decides. Prints the record's file and each failure; exits 1 on any.

  judge.py CHECK --record FILE [options]

  module-definitions  --link L --work W --stand-in 0|1 --basis TEXT [--sanitized] --objects=O
  boundary-exports    --link L --work W --library SO --entry NAME [--sanitized] --objects=O
  module-needs        --link L --work W --allowed PATTERN... --objects=O
  module-data         --link L --work W --objects=O
  caller-references   --compiler C;ARGS --flags F;.. --include DIR --source S --object O
  caller-optimisation --compiler C;ARGS --flags F;.. --include DIR --source S --object O
  caller-diagnostics  --compiler C;ARGS --flags F;.. --include DIR --source S --object O
                      --warning -Werror=NAME --misuse OPTION
  program             --status=N|FAIL ([--launcher-word=W]... --program=P [--argument=A]...
                      | --test=NAME --ctest=C --build-dir=D [--config=C])
                      [--output-regex=R] [--error-regex=R] [--any-output-regex=R]
                      [--environment=NAME=VALUE]... [--environment-probe=RECORD]
                      [--kept=WHERE]
  faulty-module       [--launcher-word=W]... --program=P --test=NAME --assertion=TEXT [--alone]
                      [--kept=WHERE]
  faulty-module-control  the same, naming an assertion the fault does not fail
  declared-tests      --ctest=C --build-dir=D [--config=C] --readme=R --compile-commands=J
                      --c-features=F --cxx-features=F --cache=CMakeCache.txt
                      --link-flags=FILE --analysers=TABLE --clang-tidy-config=FILE
                      --row-file=ROW (its fixture and whether it lints)
  declared-tests-control  the same, on each artifact made faulty (declared_controls)
  module-cases        [--launcher-word=W]... --program-named=NAME=P... --named=MODULE|NAME|TEST...
                      --exempt=TEST|WHY...
  module-cases-control  the same, the modules naming the first one's case dropped
  faulty-compiles     --compile-commands=J --source-dir=S --faulty-dir=F
                      --faulty=NAME|MODEL|SOURCE...
  faulty-compiles-control  the same, a word taken out of the first one's command

L is the relink-<config>.cmake file (built.py), W a directory for that link,
O the module's objects; these, a compiler and flags are CMake lists, as the
build has them.
"""
import argparse
import json
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import built  # noqa: E402
import checks  # noqa: E402

# The attributes an optimised caller relies on, and the call each makes dead
# in tests/header/caller_relies_on_attributes.c.
RELIED_ON = [["__malloc__", "after_fresh_store"], ["__noreturn__", "after_failed_check"]]
# The visibility a caller refers to the operations with: as the header
# declares them, and where the build defines ZORV_INTERNAL first.
PROTECTED = "-DZORV_INTERNAL=__attribute__((__visibility__(\"protected\")))"
# And as a header that left them default would declare them (the control).
DEFAULT = "-DZORV_INTERNAL=__attribute__((__visibility__(\"default\")))"


def compile_caller(arguments, *options):
    command = (arguments.compiler.split(";") + [f for f in arguments.flags.split(";") if f]
               + list(options) + [f"-I{arguments.include}", "-c", arguments.source,
                                  "-o", arguments.object])
    done = subprocess.run(command, capture_output=True, text=True, check=False)
    return {"command": command, "status": done.returncode, "errors": done.stderr}


def caller_references(arguments, ways=(("HIDDEN", ()), ("PROTECTED", (PROTECTED,)))):
    """What the caller's object refers to, compiled each way (the visibility
    it must refer with, and the options): as it stands and with
    ZORV_INTERNAL defined first."""
    records = []
    for visibility, options in ways:
        compiled = compile_caller(arguments, "-Wall", *options)
        references = []
        if compiled["status"] == 0:
            references = [{"name": s["name"], "visibility": s["visibility"]}
                          for s in built.symbols(arguments.object)
                          if s["section"] == "UND" and s["binding"] == "GLOBAL"]
        records.append({"compiled": compiled, "visibility": visibility, "references": references})
    return records


# The checks whose control is a test of its own (judge.py <check>-control,
# declared beside it by zorv_add_check_with_control, or the faulty module
# control/ in tests/module/faulty_module/); every other check reads its
# control itself, and a check with neither is refused.
CONTROLLED_APART = ("faulty-module", "declared-tests", "module-cases", "faulty-compiles")

# A faulty artifact for the module's code checks: an object beside the
# module's that defines names of default visibility, holds writable data and
# calls what the module may not (built.stray_object).
STRAY_SOURCE = """extern "C" int puts(const char *text);
extern "C" {
int zorv_stray_counter = 1;
int zorv_stray_definition(void) { return puts("stray") + zorv_stray_counter++; }
}
"""
STRAY_NAME = "zorv_stray_definition"


def module_code_record(check, arguments, files, work):
    """The record of a check of the module's code (module-definitions,
    boundary-exports, module-needs, module-data), read from those objects
    (relinked in work where they hold link-time code)."""
    code = built.module_code(arguments.link, work, files)
    if check == "module-needs":
        return {"needed": {path: [s["name"] for s in built.global_symbols(built.symbols(path))
                                  if s["section"] == "UND"] for path in code},
                "allowed": arguments.allowed}
    if check == "module-data":
        return {"sections": {path: built.sections(path) for path in code}}
    table = built.module_symbols(arguments.link, work, files)
    if check == "module-definitions":
        return {"files": code, "symbols": [{key: s[key] for key in ("name", "visibility", "section")}
                                           for s in table],
                "stand_in": arguments.stand_in == "1", "sanitized": arguments.sanitized,
                "basis": arguments.basis}
    return {"files": code, "library": arguments.library, "entry": arguments.entry,
            "module": sorted({s["name"] for s in table if s["section"] != "UND"}),
            "exported": [s["name"] for s in built.symbols(arguments.library, dynamic=True)
                         if s["section"] != "UND" and s["name"]],
            "sanitized": arguments.sanitized}


# Each check of the module's code, its verdict, and what the verdict must
# say of the module's objects with the stray one beside them.
MODULE_CODE_CHECKS = {
    "module-definitions": (checks.hidden_definitions, f"{STRAY_NAME} with DEFAULT visibility"),
    "boundary-exports": (checks.exports_none_of_the_module, f"exports {STRAY_NAME}, which"),
    "module-needs": (checks.needs_only_what_it_may, "needs puts, which"),
    "module-data": (checks.no_writable_data, "writable data in .data")}


def module_code_check(arguments):
    """A check of the module's code, and its control: the same reading of
    the module's objects with the stray object beside them, and for the
    library boundary of a shared library that links the stray object."""
    check = arguments.check
    verdict, says = MODULE_CODE_CHECKS[check]
    record = module_code_record(check, arguments, arguments.files, arguments.work)
    control_work = os.path.join(arguments.work, "control")
    stray = built.stray_object(arguments.link, control_work, STRAY_SOURCE)
    if check == "boundary-exports":
        library = os.path.join(control_work, "libzorv_stray.so")
        built.run(built.compiler_driver(arguments.link)
                  + ["-shared", "-nostdlib", stray, "-o", library])
        arguments = argparse.Namespace(**dict(vars(arguments), library=library))
    control = module_code_record(check, arguments, arguments.files + [stray], control_work)
    return verdict, [record], [(says, control)]


def record_of(arguments):
    """The verdict's function, the records it is taken on (each judged) and
    its controls: each what the verdict must say of a record the same
    reading made of a faulty artifact, and that record."""
    check = arguments.check
    if check in MODULE_CODE_CHECKS:
        return module_code_check(arguments)
    if check == "caller-references":
        # Control: the caller compiled with the operations declared default.
        faulty = caller_references(arguments, [("HIDDEN", (DEFAULT,))])
        return checks.refers_to_the_operations_as, caller_references(arguments), [
            ("does not refer to", record) for record in faulty]
    if check == "caller-optimisation":
        # Control: the caller compiled unoptimised, which keeps every call.
        return checks.attributes_let_calls_go, [caller_calls(arguments, "-O2")], [
            ("did not let the optimiser drop the call", caller_calls(arguments, "-O0"))]
    if check == "caller-diagnostics":
        def misuse(*warning):
            return {"correct": compile_caller(arguments, "-Wall", *warning),
                    "misused": compile_caller(arguments, "-Wall", *warning, arguments.misuse),
                    "warning": arguments.warning, "misuse": arguments.misuse}
        # Control: the misuse compiled without the warning made an error.
        return checks.misuse_is_stopped, [misuse(arguments.warning)], [
            ("is not stopped by", misuse())]
    if check == "program":
        return checks.program_ended_as_stated, [program_run(arguments)], [program_control(arguments)]
    if check in ("faulty-module", "faulty-module-control"):
        return faulty_module_run(arguments)
    if check == "declared-tests":
        return checks.declared_as_promised, [
            declared_tests(arguments, declared_listing(arguments))], []
    if check == "declared-tests-control":
        return checks.declared_as_promised, [], declared_controls(arguments)
    if check in ("faulty-compiles", "faulty-compiles-control"):
        record = faulty_compiles(arguments)
        if check == "faulty-compiles":
            return checks.faulty_modules_compiled_as_models, [record], []
        # The same reading, then the slip the verdict exists to catch: the
        # first faulty module's command without one of its words (the first
        # that its model's has too, and none other of it: a definition, say).
        first = record["faulty"][0] if record["faulty"] else None
        dropped = None
        if first:
            model = record["models"].get(f"{first['model']}|{first['source']}") or [[]]
            dropped = next((word for word in first["commands"][0] if word in model[0]
                            and first["commands"][0].count(word) == 1 and word.startswith("-")),
                           None)
        if dropped is None:
            raise built.Unreadable("the first faulty module's command holds no option of its "
                                   f"model's to take out: {first}")
        first["commands"][0] = [word for word in first["commands"][0] if word != dropped]
        record["fault"] = {"made": f"{dropped} taken out", "on": f"faulty_module_{first['name']}"}
        return checks.rejected_by(checks.faulty_modules_compiled_as_models,
                                  f"faulty_module_{first['name']} is compiled otherwise"), [record], []
    if check in ("module-cases", "module-cases-control"):
        record = module_cases(arguments)
        if check == "module-cases":
            return checks.module_cases_named, [record], []
        # The same reading, then a slip the verdict exists to catch: the
        # faulty modules that name the first one's case dropped, so that it is
        # named by none.
        first = record["named"][:1]
        record["named"] = [entry for entry in record["named"]
                           if (entry["program"], entry["test"])
                           not in [(named["program"], named["test"]) for named in first]]
        record["fault"] = {"made": "the faulty modules that name it dropped",
                           "on": f"{first[0]['program']} {first[0]['test']}" if first else ""}
        return checks.rejected_by(checks.module_cases_named, "is named by no faulty module"), [
            record], []
    raise built.Unreadable(f"judge.py: no check {check}")


def caller_calls(arguments, level):
    """What the caller compiled at that optimisation level leaves undefined,
    and the calls it declares."""
    compiled = compile_caller(arguments, level, "-fno-lto")
    undefined = []
    if compiled["status"] == 0:
        undefined = [s["name"] for s in built.symbols(arguments.object) if s["section"] == "UND"]
    with open(arguments.source, encoding="utf-8") as stream:
        declared = re.findall(r"^void zorv_kept_(\w+)\(void\);$", stream.read(), re.M)
    return {"compiled": compiled, "undefined": undefined, "cases": RELIED_ON,
            "declared": declared}


def faulty_module_run(arguments):
    """A test program linked with a faulty module, run behind its launcher:
    every case (--every-case), or the named one alone (--alone), where the
    fault ends the process. The control (faulty-module-control) names an
    assertion the fault does not fail: the verdict must reject it."""
    selected = [f"--gtest_filter={arguments.test}"] if arguments.alone else ["--every-case"]
    command = arguments.launcher_word + [arguments.program] + selected
    done = subprocess.run(command, capture_output=True, text=True, errors="replace", check=False)
    record = {"command": command, "status": done.returncode, "stdout": done.stdout,
              "stderr": done.stderr, "sections": built.gtest_sections(done.stdout),
              "test": arguments.test, "assertion": arguments.assertion,
              "alone": arguments.alone, "kept": arguments.kept}
    if arguments.check == "faulty-module":
        return checks.faulty_module_caught, [record], []
    record["fault"] = {"made": "an assertion the fault does not fail named",
                       "on": arguments.assertion}
    return checks.rejected_by(checks.faulty_module_caught, "but not at the assertion named"), [
        record], []


def declared_listing(arguments):
    """ctest's declaration of each test (--show-only=json-v1), as it prints it."""
    command = [arguments.ctest, "--test-dir", arguments.build_dir, "--show-only=json-v1"]
    if arguments.config:
        command += ["-C", arguments.config]
    done = subprocess.run(command, capture_output=True, text=True, check=False)
    if done.returncode != 0:
        raise built.Unreadable(f"{' '.join(command)} failed ({done.returncode}): {done.stderr}")
    return done.stdout


def row_facts(arguments):
    """What the row is, as its own row file records it (--row-file): its
    platform fixture's library ('' where it has none) and whether it lints.
    A fact the file does not hold, or holds as another kind of value, stops
    the reading with its name: none is taken for false."""
    with open(arguments.row_file, encoding="utf-8") as stream:
        row = json.load(stream)
    for key, kind in (("platform", bool), ("lint", bool), ("fixture_library", str)):
        if not isinstance(row.get(key), kind):
            raise built.Unreadable(f"the row file {arguments.row_file} holds no {kind.__name__} "
                                   f"'{key}': {row.get(key)!r}")
    if row["platform"] and not row["fixture_library"]:
        raise built.Unreadable(f"the row file {arguments.row_file} says the row links the platform "
                               "fixture, and names no library of it")
    return {"fixture": row["fixture_library"] if row["platform"] else "", "lint": row["lint"]}


def declared_tests(arguments, listing):
    """Each test as ctest's listing declares it (its name, its command and
    its properties), and what the suite builds for them, as the files the
    arguments name hold it."""
    tests = built.declared_tests(listing)
    return {"tests": tests, "standards": header_standards(arguments),
            "links": fixture_links(arguments), "analysers": analysers_run(arguments, tests)}


def declared_controls(arguments):
    """The controls of the declared tests' verdict: the same reading of each
    artifact made faulty, copies kept beside the record. A pass pattern put
    on the first test of ctest's listing; the header's oldest C build taken
    out of the compile commands; on a platform row, the fixture taken out of
    the shared libraries' link flags; on a linting row, an option of its
    table taken out of the first analyser's run, and a family of checks that
    clang-tidy has none of put in its file."""
    work = os.path.join(os.path.dirname(os.path.abspath(arguments.record)), "declared-controls")
    os.makedirs(work, exist_ok=True)
    listing = declared_listing(arguments)

    def with_file(name, text, **argument):
        path = os.path.join(work, name)
        with open(path, "w", encoding="utf-8") as stream:
            stream.write(text)
        return argparse.Namespace(**dict(vars(arguments), **{key: path for key in argument}))

    def read(path):
        with open(path, encoding="utf-8") as stream:
            return stream.read()
    passing = json.loads(listing)
    passing["tests"][0].setdefault("properties", []).append(
        {"name": "PASS_REGULAR_EXPRESSION", "value": ["."]})
    controls = [("PASS_REGULAR_EXPRESSION", declared_tests(arguments, json.dumps(passing)))]
    # The oldest C build's every entry: a multi-config build has one for
    # each configuration.
    database = json.loads(read(arguments.compile_commands))

    def standard(entry):
        if os.path.basename(entry["file"]) != "includes_under_macros.c":
            return None
        words = built.entry_words(entry)
        return next((word for word in words if word.startswith("-std=")), None)
    oldest = next((standard(entry) for entry in database if standard(entry)), None)
    controls.append(("the header is not compiled as C", declared_tests(with_file(
        "compile_commands.json", json.dumps([entry for entry in database
                                             if standard(entry) != oldest]),
        compile_commands=True), listing)))
    if row_facts(arguments)["fixture"]:
        flags = read(arguments.link_flags)
        controls.append(("CMAKE_SHARED_LINKER_FLAGS lacks the platform fixture", declared_tests(
            with_file("link-flags.txt", re.sub(r"^(CMAKE_SHARED_LINKER_FLAGS=).*$", r"\1", flags,
                                               flags=re.M), link_flags=True), listing)))
    if row_facts(arguments)["lint"]:
        table = analysers_run(arguments, built.declared_tests(listing))
        run = table["runs"][0] if table["runs"] else None
        if run:
            dropped = table["table"][run["analyser"]][0]
            narrowed = json.loads(listing)
            for test in narrowed["tests"]:
                if test["name"] == run["test"]:
                    test["command"] = [argument for argument in test["command"]
                                       if argument != dropped
                                       and argument != f"--argument={dropped}"]
            controls.append((f"{run['test']} runs {run['analyser']} without ['{dropped}']",
                             declared_tests(arguments, json.dumps(narrowed))))
        config = re.sub(r"^(Checks:.*\n)", r"\1  zorvnone-*,\n", read(arguments.clang_tidy_config),
                        count=1, flags=re.M)
        controls.append(("enables no check of zorvnone-*", declared_tests(with_file(
            ".clang-tidy", config, clang_tidy_config=True), listing)))
    return controls


def analysers_run(arguments, tests):
    """The options each analyser's table gives (--analysers), the command of
    each declared test that runs one (by the name of its program), whether
    the build lints (its row file), and of clang-tidy: the families its file
    enables (--clang-tidy-config: each Checks entry NAME-*) and the checks it
    lists as enabled for the first unit a test gives it, as it runs."""
    table, lines = {}, 0
    with open(arguments.analysers, encoding="utf-8") as stream:
        for line in stream.read().splitlines():
            if line.strip() and not line.startswith("#"):
                # Every line read, or the reading stops at it: none is skipped.
                lines += 1
                name, bar, options = line.partition("|")
                if not bar or not re.fullmatch(r"[a-z][a-z0-9-]*", name) or not options:
                    raise built.Unreadable(f"{arguments.analysers}: '{line}' is no line of "
                                           "analyser|options")
                table[name] = [option for option in options.split(";") if option]
    runs = []
    for test in tests:
        # Run itself, or by judge.py program (--program=, then --argument=).
        command = test["command"]
        given = [argument.split("=", 1)[1] for argument in command
                 if argument.startswith("--program=")]
        if given:
            command = given + [argument.split("=", 1)[1] for argument in command
                               if argument.startswith("--argument=")]
        if command and os.path.basename(command[0]) in table:
            runs.append({"test": test["name"], "analyser": os.path.basename(command[0]),
                         "command": command})
    with open(arguments.clang_tidy_config, encoding="utf-8") as stream:
        config = stream.read()
    checks_field = re.search(r"^Checks:\s*>?\s*\n?((?:[ \t]*[-\w.*]+,?[ \t]*\n?)+)", config, re.M)
    families = re.findall(r"^[ \t]*([a-z][\w.-]*?)-\*", checks_field.group(1) if checks_field
                          else "", re.M)
    listed = []
    tidy = next((run["command"] for run in runs if run["analyser"] == "clang-tidy"), None)
    if tidy:
        # As the test runs it (its program, -p, its options), the checks listed.
        done = subprocess.run(tidy[:-1] + ["--list-checks", tidy[-1]], capture_output=True,
                              text=True, check=False)
        if done.returncode != 0:
            raise built.Unreadable(f"{' '.join(tidy[:-1])} --list-checks failed "
                                   f"({done.returncode}): {done.stderr}")
        listed = [line.strip() for line in done.stdout.splitlines()
                  if line.startswith("    ") and line.strip()]
    return {"table": table, "table_lines": lines, "runs": runs,
            "lint": row_facts(arguments)["lint"],
            "families": families, "listed": listed}


def header_standards(arguments):
    """The standards the README's contract promises the header compiles as
    (--readme), those the compiler knows (--c-features, --cxx-features: its
    compile features), and the -std= of each compile of the header's
    caller, tests/header/includes_under_macros (--compile-commands)."""
    with open(arguments.readme, encoding="utf-8") as stream:
        said = " ".join(stream.read().split())
    promised = {}
    for language, name in (("C", r"C"), ("CXX", r"C\+\+")):
        found = re.search(rf"compiles as (?:C[0-9]+ to C[0-9]+ and as )?{name}([0-9]+) to "
                          rf"{name}([0-9]+)\b", said)
        if found:
            promised[language] = [found.group(1), found.group(2)]
    # Counted apart, over the whole of the promise: every range of standards
    # it names, whatever the language, so that one the reading above missed
    # shows.
    promise = re.search(r"compiles as ((?:(?:and as )?C(?:\+\+)?[0-9]+ to C(?:\+\+)?[0-9]+ ?)+)",
                        said)
    ranges = re.findall(r"C(?:\+\+)?[0-9]+ to C(?:\+\+)?[0-9]+", promise.group(1) if promise else "")
    known = {language: re.findall(rf"\b{prefix}_std_([0-9]+)\b", features)
             for language, prefix, features in (("C", "c", arguments.c_features or ""),
                                                ("CXX", "cxx", arguments.cxx_features or ""))}
    with open(arguments.compile_commands, encoding="utf-8") as stream:
        database = json.load(stream)
    compiled = {"C": [], "CXX": []}
    for entry in database:
        name = os.path.basename(entry["file"])
        if name.startswith("includes_under_macros."):
            words = built.entry_words(entry)
            compiled["C" if name.endswith(".c") else "CXX"] += [
                word.split("=", 1)[1] for word in words if word.startswith("-std=")]
    return {"promised": promised, "ranges": ranges, "known": known, "compiled": compiled}


def fixture_links(arguments):
    """The platform fixture's library (its row file, '' where the build has
    none), each kind of link the build's cache names (--cache), and the
    flags each had as configure left them for the tests (--link-flags: a
    file of NAME=VALUE lines)."""
    kinds = [name for name in built.cache_names(arguments.cache)
             if re.fullmatch(r"CMAKE_[A-Z]+_LINKER_FLAGS", name)
             and name != "CMAKE_STATIC_LINKER_FLAGS"]
    flags = {}
    with open(arguments.link_flags, encoding="utf-8") as stream:
        for line in stream.read().splitlines():
            name, _, value = line.partition("=")
            flags[name] = value
    return {"fixture": row_facts(arguments)["fixture"], "kinds": kinds, "flags": flags}


def module_cases(arguments):
    """The cases each test program holds, as GoogleTest lists them run
    behind the launcher (name=path of --program-named), the cases the
    faulty modules built name (name|test of --named), and those exempt
    (test|why of --exempt)."""
    cases = {}
    for entry in arguments.program_named:
        name, _, path = entry.partition("=")
        done = subprocess.run(arguments.launcher_word + [path, "--gtest_list_tests"],
                              capture_output=True, text=True, errors="replace", check=False)
        if done.returncode != 0:
            raise built.Unreadable(f"{path} --gtest_list_tests failed ({done.returncode}): "
                                   f"{done.stderr}")
        cases[name] = built.gtest_cases(done.stdout)
    named = [dict(zip(("module", "program", "test"), entry.split("|", 2)))
             for entry in arguments.named]
    exempt = [dict(zip(("test", "why"), entry.split("|", 1))) for entry in arguments.exempt]
    return {"cases": cases, "named": named, "exempt": exempt}


def faulty_compiles(arguments):
    """Each faulty module (--faulty=NAME|MODEL|SOURCE) and its model's
    compile commands for that source, as words without the source and what
    they write (built.compile_words), from the
    compile commands (--compile-commands): the model's by the source in the
    checkout (--source-dir) and the object directory of its target, the
    faulty module's by its copy (--faulty-dir/NAME/SOURCE) and its own."""
    with open(arguments.compile_commands, encoding="utf-8") as stream:
        database = json.load(stream)

    def output(entry):
        """What the entry writes: its output, or its -o word, where the
        generator records no output (CMake's Makefile generator)."""
        if entry.get("output"):
            return entry["output"]
        words = built.entry_words(entry)
        return next((words[at + 1] for at, word in enumerate(words[:-1]) if word == "-o"), "")

    def commands(path, target):
        wanted = os.path.normpath(path)
        return sorted(built.compile_words(entry, source=False) for entry in database
                      if os.path.normpath(os.path.join(entry["directory"], entry["file"])) == wanted
                      and f"/{target}.dir/" in "/" + output(entry))
    faulty, models = [], {}
    for given in arguments.faulty:
        name, model, source = given.split("|", 2)
        faulty.append({"name": name, "model": model, "source": source, "commands": commands(
            os.path.join(arguments.faulty_dir, name, source), f"faulty_module_{name}")})
        models[f"{model}|{source}"] = commands(os.path.join(arguments.source_dir, source), model)
    return {"faulty": faulty, "models": models,
            "given": [given.split("|", 1)[0] for given in arguments.faulty]}


def program_control(arguments):
    """The control of a program's check: the same reading of another
    program, one that ends as the test says its program must not (with 0
    where it must fail or end otherwise, else with 99) and writes nothing."""
    status = "99" if arguments.status == "0" else "0"
    says = "it should have failed" if arguments.status == "FAIL" else "it should have ended with"
    return says, program_run(arguments, [sys.executable, "-c", f"raise SystemExit({status})"])


def program_run(arguments, command=None):
    """A program run as the test states: behind its launcher (a wrapper or
    an emulator, a word to each --launcher-word), or as ctest itself runs the test
    named; with the variables given beside the caller's (command: another
    program in its place)."""
    if command is None and arguments.test:
        command = built.ctest_command(arguments.ctest, arguments.build_dir,
                                      arguments.config or "", arguments.test)
    elif command is None:
        command = arguments.launcher_word + [arguments.program] + arguments.argument
    environment = dict(os.environ)
    environment.update(item.split("=", 1) for item in arguments.environment)
    try:
        done = subprocess.run(command, capture_output=True, text=True, errors="replace",
                              env=environment, check=False)
        status, stdout, stderr = done.returncode, done.stdout, done.stderr
    except OSError as error:
        # The first word cannot be started at all: a launcher, most often.
        status, stdout, stderr = checks.NOT_STARTED, "", str(error)
    return {"command": command, "launcher": arguments.launcher_word, "status": status,
            "stdout": stdout, "stderr": stderr, "kept": arguments.kept,
            "expected": {"status": arguments.status, "output": arguments.output_regex,
                         "error": arguments.error_regex, "any": arguments.any_output_regex}}


def parser():
    read = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    read.add_argument("check")
    read.add_argument("--record", required=True)
    for option in ("link", "work", "stand-in", "basis", "library", "entry", "compiler", "flags",
                   "include", "source", "object", "warning", "misuse", "objects", "status",
                   "program", "test", "ctest", "build-dir", "config", "output-regex",
                   "error-regex", "any-output-regex", "kept", "readme", "c-features",
                   "cxx-features", "compile-commands", "cache", "link-flags",
                   "analysers", "clang-tidy-config", "row-file", "environment-probe", "source-dir", "role",
                   "faulty-dir"):
        read.add_argument(f"--{option}")
    for option in ("argument", "environment", "program-named", "named", "exempt", "launcher-word",
                   "faulty"):
        read.add_argument(f"--{option}", action="append", default=[])
    read.add_argument("--assertion")
    read.add_argument("--alone", action="store_true")
    read.add_argument("--allowed", nargs="+", default=[])
    read.add_argument("--sanitized", action="store_true")
    return read


# What the runner's probe (tests/runner/runner_contract.c --environment) says.
ENVIRONMENT_REACHES = {"the environment reaches the program\n": True,
                       "the environment does not reach the program\n": False}


def environment_reaches(probe):
    """Whether a variable set where the runner starts reaches the program,
    as the runner's probe recorded it; a record that says neither is
    unreadable, never taken for either."""
    with open(probe, encoding="utf-8") as stream:
        records = json.load(stream)
    said = records[0].get("stdout") if records else None
    if said not in ENVIRONMENT_REACHES:
        raise built.Unreadable(f"the runner's probe {probe} says neither whether the environment "
                               f"reaches the program: {said!r}")
    return ENVIRONMENT_REACHES[said]


def role_refused(arguments, records, controls):
    """Why a test's run is not what its role says ('' where it is): a check
    with its control apart is run as the verdict (--role=verdict) or as its
    control (--role=control), as zorv_add_check_with_control declares them;
    a control must run a -control reading, whose every record says which
    fault was made and on what, and a verdict none."""
    apart = arguments.check in CONTROLLED_APART or arguments.check.endswith("-control")
    if not apart:
        return ""
    if arguments.role not in ("verdict", "control"):
        return f"given the role {arguments.role!r}, neither verdict nor control"
    is_control = arguments.check.endswith("-control")
    if arguments.role == "control" and not is_control:
        return (f"a control's test runs the plain verdict {arguments.check}, on the artifacts as "
                "built: it proves nothing")
    if arguments.role == "verdict" and is_control:
        return f"a verdict's test runs the control {arguments.check}"
    if is_control:
        unmarked = [record for record in records if not (record.get("fault") or {}).get("made")]
        if unmarked or not (records or controls):
            return ("a control's reading made a record that says no fault made: "
                    f"{len(unmarked)} of {len(records)}, and {len(controls)} controls")
    elif any("fault" in record for record in records):
        return "a verdict's reading made a record of a fault"
    return ""


def main(argv):
    arguments = parser().parse_args(argv)
    arguments.files = [path for path in (arguments.objects or "").split(";") if path]
    try:
        if arguments.environment_probe and not environment_reaches(arguments.environment_probe):
            # Said first, as ctest reads a skip from the start of the output.
            print(f"not run: the runner passes no environment (its probe: "
                  f"{arguments.environment_probe}), so {' '.join(arguments.environment)} cannot "
                  f"reach {arguments.test or arguments.program}")
            return 0
    except (built.Unreadable, OSError) as error:
        print(f"{arguments.check}: cannot read the runner's probe: {error}", file=sys.stderr)
        return 1
    try:
        verdict, records, controls = record_of(arguments)
    except (built.Unreadable, OSError) as error:
        print(f"{arguments.check}: cannot read what was built: {error}", file=sys.stderr)
        return 1
    if not controls and not arguments.check.endswith("-control") and \
            arguments.check not in CONTROLLED_APART:
        print(f"{arguments.check}: refused: a verdict without its control, the same reading of "
              "a faulty artifact, proves nothing", file=sys.stderr)
        return 1
    refused = role_refused(arguments, records, controls)
    if refused:
        print(f"{arguments.check}: refused: {refused}", file=sys.stderr)
        return 1
    os.makedirs(os.path.dirname(os.path.abspath(arguments.record)), exist_ok=True)
    with open(arguments.record, "w", encoding="utf-8") as stream:
        json.dump(records, stream, indent=1)
    failures = [failure for record in records for failure in verdict(record)]
    print(f"{arguments.check}: the record is {arguments.record}")
    if controls:
        kept = os.path.splitext(arguments.record)[0] + ".control.json"
        with open(kept, "w", encoding="utf-8") as stream:
            json.dump([{"says": says, "record": record} for says, record in controls], stream,
                      indent=1)
        print(f"{arguments.check}: its control's record is {kept}")
        failures += [f"the control: {failure}" for says, record in controls
                     for failure in checks.rejected_by(verdict, says)(record)]
    for failure in failures:
        print(failure, file=sys.stderr)
    if not failures:
        print(f"{arguments.check}: {verdict.__doc__.split(chr(10))[0].strip()} ... holds")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
