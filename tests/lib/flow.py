#!/usr/bin/env python3
"""The one runner of the flows: a flow builds, installs or links the module
the way a user does, in a few steps, and ends in one check of what that made.
Each is a function of a file under tests/linking/flows/, given the row's facts
(the file the tests' configure wrote for the configuration: compilers, flags,
caches, tools, emulator), a work directory, emptied first, and its own
parameters.

  flow.py ROW WORK FILE.FUNCTION [NAME=VALUE]...

A failing step prints itself as a shell runs it; any failure prints, last,
the one command that runs the whole flow again.
"""
import collections
import hashlib
import importlib
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import traceback

# The checkout is left as it is: no compiled modules beside the sources.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import built  # noqa: E402  (beside this file)
import checks  # noqa: E402


class Failed(Exception):
    """The flow fails, saying why."""


def expect(condition, message):
    """A check's assertion: fails the flow with the message unless the
    condition holds."""
    if not condition:
        raise Failed(message)


# A verdict's control: the record the same reading step made of the artifact
# made faulty in the way the verdict exists to catch (faulty: what was made
# so), and what the verdict must say of it.
Control = collections.namedtuple("Control", "says record faulty")
# A verdict whose record holds its control itself (key: the reading of the
# faulty artifact, made beside the real one, as a second build or a copy
# made faulty), which the verdict rejects where it passes (its cases show it).
Within = collections.namedtuple("Within", "key")


def judged(check, record, what="", where=None, control=None):
    """A verdict of checks.py on the record a flow made: fails the flow with
    each of its failures (what: of which step), naming the record, which is
    left as JSON where given, else among the flow's records (RECORDS), one
    file for each verdict, numbered in the order given. control: a Control
    or a list of them, each judged as well, which the verdict must reject
    saying what it says; or Within, whose key the record must hold. A
    verdict without its control is refused: it would prove nothing of the
    step that read the record."""
    if not control:
        raise Failed(f"{check.__name__}: refused, as it is given no control (flow.Control, "
                     "flow.Within): the same reading of the artifact made faulty")
    records = os.environ.get(RECORDS)
    if not where and records:
        made = [name for name in os.listdir(records) if "-control-" not in name]
        where = os.path.join(records, f"{len(made) + 1:02d}-{check.__name__}.json")
    _judged(check, record, what, where)
    if isinstance(control, Within):
        expect(control.key in record,
               f"{check.__name__}: the record holds no control at {control.key}")
        return
    controls = control if isinstance(control, list) else [control]
    for number, each in enumerate(controls, 1):
        # A control says the fault it made and what it must be told: one
        # that says neither would count any failure, or none.
        expect(each.faulty and each.says,
               f"{check.__name__}: refused, as a control says no fault made or nothing to say: "
               f"{each.faulty!r}, {each.says!r}")
        _judged(checks.rejected_by(check, each.says), each.record,
                f"{what + ' ' if what else ''}with {each.faulty} (the control)",
                where and f"{os.path.splitext(where)[0]}-control-{number}.json",
                kept={"fault": each.faulty, "says": each.says, "record": each.record})


def _judged(check, record, what, where, kept=None):
    if where:
        with open(where, "w", encoding="utf-8") as stream:
            json.dump(record if kept is None else kept, stream, indent=1)
    failures = check(record)
    kept = f" (the record: {where})" if where else ""
    expect(not failures, "\n".join(f"{what}: {failure}{kept}" if what else failure + kept
                                   for failure in failures))


# What build tools read of the caller's environment as the user's own flags.
# A step gets them only where it gives them itself: every build a flow makes
# has the flags of the row it tests (the row's configure took those of the
# environment it ran in), whatever environment ctest then runs in, a
# package build's included.
USER_FLAGS = ("CFLAGS", "CXXFLAGS", "CPPFLAGS", "LDFLAGS")


def cleared(env=None, unset=()):
    """The variables a step runs without: those it unsets, and the user's
    flags the caller's environment holds where the step gives none."""
    given = env or {}
    return tuple(unset) + tuple(name for name in USER_FLAGS
                                if name in os.environ and name not in given and name not in unset)


def shown(command, env=None, unset=()):
    """A step as a shell takes it, each argument quoted."""
    prefix = []
    unset = cleared(env, unset)
    if env or unset:
        prefix = ["env"] + [f"--unset={name}" for name in unset] + [
            f"{name}={value}" for name, value in (env or {}).items()]
    return shlex.join(prefix + [str(argument) for argument in command])


# The file the runner keeps the flow's steps in, as a shell runs them, so
# that a failure shows what came before it; and the directory it keeps the
# records its verdicts judged in.
JOURNAL = "ZORV_FLOW_JOURNAL"
RECORDS = "ZORV_FLOW_RECORDS"


def probe(*command, env=None, unset=(), cwd=None, merged=False):
    """Runs a step whose failure the flow itself reads: its status, and what
    it wrote to standard output and standard error (merged: both as one
    stream, in the order written, as a build log has them, and '')."""
    if os.environ.get(JOURNAL):
        with open(os.environ[JOURNAL], "a", encoding="utf-8") as journal:
            where = f"cd {shlex.quote(str(cwd))} && " if cwd else ""
            journal.write(f"{where}{shown(command, env, unset)}\n")
    unset = cleared(env, unset)
    # The journal and the records are this flow's: a flow the step runs in
    # turn (a package build's own suite) keeps its own.
    environment = {name: value for name, value in os.environ.items()
                   if name not in unset and name not in (JOURNAL, RECORDS)}
    environment.update(env or {})
    streams = {"stdout": subprocess.PIPE, "stderr": subprocess.STDOUT} if merged else {
        "capture_output": True}
    result = subprocess.run([str(argument) for argument in command], env=environment, cwd=cwd,
                            text=True, check=False, **streams)
    return result.returncode, result.stdout, result.stderr or ""


def step(*command, env=None, unset=(), cwd=None):
    """Runs a step that must succeed, and gives what it printed."""
    status, out, err = probe(*command, env=env, unset=unset, cwd=cwd)
    if status != 0:
        where = f"(in {shlex.quote(str(cwd))}) " if cwd else ""
        raise Failed(f"failed ({status}):\n{out}\n{err}\nthe step:\n  {where}"
                     f"{shown(command, env, unset)}")
    return out


def configure(row, source, build, *options, cache="row", env=None, unset=()):
    """Configures a project with the row's initial cache (row: its compilers
    and flags with the build type under test; compilers: its compilers
    alone)."""
    built.ask_file_api(build)
    # The row's flags in the environment too, where the cache gives them: a
    # toolchain file that forces CMAKE_<LANG>_FLAGS from there, as an SDK's
    # does, keeps them.
    given = {}
    if cache == "row":
        given = {name: row[key] for name, key in (("CFLAGS", "c_flags"), ("CXXFLAGS", "cxx_flags"))
                 if key in row and name not in unset}
    given.update(env or {})
    return step(row["cmake"], "-C", row["caches"][cache], *options, "-S", source, "-B", build,
                env=given, unset=unset)


def cmake(row, *arguments, env=None, unset=()):
    return step(row["cmake"], *arguments, env=env, unset=unset)


def run_program(row, program):
    """Runs a program the row built, behind its emulator where it has one."""
    return step(*row["emulator"], program)


def printed_through(row, package):
    """What a downstream program prints of the description it gets through
    a package (the module's own, a parent's, the C parent's, or the module's
    and the parent's together), as the suite expects it."""
    text, length = row["description"], len(row["description"].encode())
    return {"zorv_cpuinfo": f'description through the installed module: "{text}"\n',
            "zorv": f"description of {length} bytes through the parent\n",
            "zorv_c": f"description of {length} bytes through the C parent\n",
            "both": f'description through the module: "{text}", of {length} bytes through '
                    "the parent\n"}[package]


def printed_by(row, program, package, what):
    """Runs a program the row built (see run_program) and judges that it
    printed the description the suite expects through that package, and
    gives what it printed. The control: the same run of a copy of the
    program whose text it prints was changed, which the verdict must
    reject."""
    printed = run_program(row, program)
    faulty = f"{program}-text-changed"
    with open(program, "rb") as stream:
        code = stream.read()
    # The texts the programs print begin with the word, as a string of
    # their own; a name that holds it (zorv_description_length) stays.
    with open(faulty, "wb") as stream:
        stream.write(code.replace(b"\0description", b"\0descriptiom"))
    shutil.copymode(program, faulty)
    expected = printed_through(row, package)
    judged(checks.prints_the_description, {"what": what, "printed": printed, "expected": expected},
           control=Control("printed", {"what": faulty, "printed": run_program(row, faulty),
                                       "expected": expected},
                           "a copy of the program whose text was changed"))
    return printed


# Where the README says the module's install puts each part.
OBJECTS_DIR = checks.OBJECTS_DIR


def expect_installed_parts(installed, libdir, archive, what, control):
    """Each part lies where the README says, among the paths installed (from
    the prefix), and none under a __ directory; control: the paths the same
    reading found in the install made faulty, without its header, which the
    verdict must reject."""
    judged(checks.installed_where_the_readme_says,
           {"installed": list(installed), "libdir": libdir, "archive": archive}, what,
           control=Control("the module's header is not at",
                           {"installed": list(control), "libdir": libdir, "archive": archive},
                           "the install without its header"))


def blhc_reads(blhc, directory, log):
    """blhc --all on a build log as dpkg-buildpackage writes it (its host
    architecture line first), written into <directory> as build.log, and
    once more without the fortify flag, which blhc must then miss, as
    unfortified.log. Debian's GCC makes position-independent programs
    unasked, so its flags name no -fPIE, which blhc 0.13 asks for under --all
    all the same: not asked for, and read from a program instead
    (check_blhc)."""
    os.makedirs(directory, exist_ok=True)
    said = {}
    for name, text in (("build.log", log), ("unfortified.log", log.replace("-D_FORTIFY_SOURCE=2", ""))):
        path = os.path.join(directory, name)
        with open(path, "w", encoding="utf-8") as stream:
            stream.write(text)
        said[name] = probe(blhc, "--all", "--ignore-flag", "-fPIE", "--ignore-flag", "-pie", path)
    return said


def check_blhc(row, said, program, what=""):
    """blhc passes the build log, a program it linked is hardened as its
    flags ask, and blhc misses the fortify flag taken out of the log."""
    facts = built.program(program)

    def read(name):
        status, out, err = said[name]
        return {"status": status, "said": (out + err).splitlines()}
    # The control within: the log without the fortify flag, which blhc must miss.
    judged(checks.blhc_passes_a_hardened_build,
           {"build": read("build.log"), "unfortified": read("unfortified.log"),
            "program": program,
            "hardening": [kind for kind in ("pie", "bind-now", "relro") if facts[kind]]},
           what, control=Within("unfortified"))


def faulty_copy(directory, name):
    """A copy of a directory the work made (links kept as links), beside it
    under its name and -name, to be made faulty for a control."""
    copy = f"{directory.rstrip('/')}-{name}"
    shutil.rmtree(copy, ignore_errors=True)
    shutil.copytree(directory, copy, symlinks=True)
    return copy


def faulty_cache(build, work, name, value):
    """A copy (under work) of CMake's file API reply for build's last
    configure, its cache's entry of that name made to hold value: the
    faulty artifact a cache reading is controlled on. Gives the directory
    cache_value reads it from."""
    reply = os.path.join(build, ".cmake", "api", "v1", "reply")
    copy = os.path.join(work, ".cmake", "api", "v1", "reply")
    shutil.rmtree(os.path.join(work, ".cmake"), ignore_errors=True)
    shutil.copytree(reply, copy)
    expect(any(entry["name"] == name for entry in built.file_api(work, "cache-v2")["entries"]),
           f"{build}'s cache holds no {name} to make faulty")
    for path in files_under(copy, r"cache-v2-.*\.json"):
        with open(path, encoding="utf-8") as stream:
            cache = json.load(stream)
        for entry in cache["entries"]:
            if entry["name"] == name:
                entry["value"] = value
        with open(path, "w", encoding="utf-8") as stream:
            json.dump(cache, stream)
    return work


def cache_value(build, name):
    """A variable of the cache of a build the flow configured, as CMake's
    file API gives it, or None where it has none."""
    return built.cache_entries(build).get(name)


def archive_name(build):
    """The archive the module's build installs: a Debug build's has a name
    of its own."""
    debug = cache_value(build, "CMAKE_BUILD_TYPE") == "Debug"
    return "zorv_cpuinfo_debug" if debug else "zorv_cpuinfo"


def read_text(path):
    with open(path, encoding="utf-8") as stream:
        return stream.read()


def digest(path):
    """The file's bytes, as a SHA-256 digest a record can hold."""
    with open(path, "rb") as stream:
        return hashlib.sha256(stream.read()).hexdigest()


def files_under(directory, pattern=r".*"):
    """The files under a directory whose path from there matches the pattern
    (a regular expression: the directory itself is never read as one)."""
    found = []
    for top, _, names in os.walk(directory):
        for name in names:
            path = os.path.join(top, name)
            if re.fullmatch(pattern, os.path.relpath(path, directory)):
                found.append(path)
    return sorted(found)


def declared_version(source):
    """The version the CMake project declares (source: the repository)."""
    with open(os.path.join(source, "CMakeLists.txt"), encoding="utf-8") as stream:
        declared = re.search(r"^project\(zorv_cpuinfo VERSION ([0-9.]+) ", stream.read(), re.M)
    expect(declared, "CMakeLists.txt declares no version in project(zorv_cpuinfo VERSION ...)")
    return declared.group(1)


def read_recipe(source, name, language, names="cpuinfo"):
    """The README's lines of that name, in that language, as they stand
    (source: the repository), which must name what they are for."""
    with open(os.path.join(source, "README.md"), encoding="utf-8") as stream:
        readme = stream.read()
    opening = f"<!-- recipe: {name} -->\n```{language}\n"
    start = readme.find(opening)
    expect(start != -1, f"the README has no {name} recipe")
    recipe = readme[start + len(opening):]
    recipe = recipe[:recipe.find("\n```\n") + 1]
    expect(names.lower() in recipe.lower(), f"the README's {name} recipe reads: {recipe}")
    return recipe


def run_configure_case(row, case_dir, work, *after, clean=False):
    """A configure case (see run_case.py) with the row's initial cache."""
    arguments = [arg for value in after for arg in ("--after", value)]
    arguments += ["--clean"] if clean else []
    step(sys.executable, os.path.join(row["source"], "tests", "lib", "run_case.py"), *arguments,
         case_dir, row["source"], work, row["cmake"], "-C", row["caches"]["row"])


def needs_no_cxx_runtime(row, path, only=None):
    """Checks that a library or program needs no C++ runtime (nor the libm
    that CMake names beside it): from its dynamic section, or for a static
    program from the code it carries. With only, every library it needs but
    the C library must be one of those. Gives what it needs."""
    def record(path):
        needs = built.program(path)["needed"]
        return {"file": path, "needed": needs,
                "names": [] if needs else [symbol["name"] for symbol in built.symbols(path)],
                "only": None if only is None else list(only)}
    # The control: the same reading of a C++ program the row built, the
    # module's GoogleTest program (a multi-config build's of any
    # configuration), which the verdict must reject.
    programs = files_under(os.path.join(row["binary"], "tests", "module"),
                           r"([^/]+/)?cpuinfo_test")
    expect(programs, f"the row's build {row['binary']} holds no tests/module/cpuinfo_test")
    judged(checks.needs_no_cxx_runtime, record(path), control=Control(
        "C++ runtime", record(programs[0]), "the row's C++ test program"))
    return built.program(path)["needed"]


# An object that defines __assert13 as a C library's does, for a control.
ASSERT13_SOURCE = ('extern "C" void __assert13(const char *, int, const char *, const char *) '
                   "{}\n")


def expect_stand_in(row, work, objects, what):
    """<what> (the module's objects) defines __assert13 exactly where the
    row supplies the stand-in. The control: the same reading of the objects
    without the stand-in's, where the row supplies it, or with an object
    that defines one, where the C library has it, which the verdict must
    reject."""
    if row["stand_in"]:
        faulty = [path for path in objects if "assert13" not in os.path.basename(path)]
    else:
        faulty = list(objects) + [built.stray_object(row["link_file"], os.path.join(
            work, "stand-in-control"), ASSERT13_SOURCE)]
    judged(checks.stand_in_where_supplied,
           {"what": what, "names": module_names(row, work, objects)[0],
            "stand_in": row["stand_in"]}, control=Control(
               "defines __assert13", {"what": what, "stand_in": row["stand_in"], "names":
                                      module_names(row, os.path.join(work, "stand-in-control"),
                                                   faulty)[0]},
               "the stand-in's object dropped, or one added"))


def module_names(row, work, objects):
    """The names that the module's code (its objects, relinked where they
    hold link-time code) defines and leaves undefined."""
    table = built.module_symbols(row["link_file"],
                                 os.path.join(work, "module-code"), objects)
    defined = [symbol["name"] for symbol in table if symbol["section"] != "UND"]
    undefined = [symbol["name"] for symbol in table if symbol["section"] == "UND"]
    return defined, undefined


def dynamic_names(row, path):
    """The names a library's or program's dynamic symbol table exports and imports."""
    table = built.symbols(path, dynamic=True)
    return ([symbol["name"] for symbol in table if symbol["section"] != "UND" and symbol["name"]],
            [symbol["name"] for symbol in table if symbol["section"] == "UND" and symbol["name"]])


def load_flow(row, name):
    """FILE.FUNCTION of tests/linking/flows/ (or of the row's "flows"
    directory, where the runner's own cases give one)."""
    file_name, _, function = name.partition(".")
    sys.path.insert(0, row.get("flows") or os.path.join(row["source"], "tests", "linking", "flows"))
    return getattr(importlib.import_module(file_name), function)


def main(arguments):
    if len(arguments) < 3 or not all("=" in argument for argument in arguments[3:]):
        print(__doc__, file=sys.stderr)
        return 2
    row_file, work, name = arguments[:3]
    parameters = dict(argument.split("=", 1) for argument in arguments[3:])
    again = shlex.join([sys.executable, os.path.abspath(__file__), *arguments])
    work = os.path.abspath(work)
    journal, records = f"{work}.steps", f"{work}.records"
    ran = ""
    try:
        with open(row_file, encoding="utf-8") as stream:
            row = json.load(stream)
        for directory in (work, records):
            shutil.rmtree(directory, ignore_errors=True)
            os.makedirs(directory)
        os.environ[RECORDS] = records
        # Every nested build with the row's generator where it builds one
        # configuration: a toolchain whose tools lie under a path with a
        # space, which CMake's Makefile generator cannot run, is built with
        # Ninja. A multi-config row's flows choose their own.
        if not row["multi_config"]:
            os.environ["CMAKE_GENERATOR"] = row["generator"]
        with open(journal, "w", encoding="utf-8"):
            os.environ[JOURNAL] = journal
        said = load_flow(row, name)(row, work, **parameters)
    except (Failed, built.Unreadable, OSError) as error:
        said = str(error)
    except Exception:  # a fault of the flow's own code: its traceback
        said = traceback.format_exc()
    else:
        print(f"{name}: {said}")
        return 0
    finally:
        os.environ.pop(JOURNAL, None)
        os.environ.pop(RECORDS, None)
        if os.path.exists(journal):
            with open(journal, encoding="utf-8") as stream:
                ran = stream.read()
    steps = "".join(f"  {line}" for line in ran.splitlines(keepends=True)) or "  (none)\n"
    print(f"{name}: {said}\nthe steps it ran, in order:\n{steps}run the flow again with:\n"
          f"  {again}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    # As the module the flows import, so that its Failed is theirs.
    import flow
    sys.exit(flow.main(sys.argv[1:]))
