"""Flows of the module built as a distribution builds it: a Debian binary
package, from a packaging written here into a copy of the checkout (the
repository ships none), built by dpkg-buildpackage and debhelper as a
packager builds it, for the host or cross for the row's ARM target, with the
module's tests on, and under nocheck with the README's lines."""
import hashlib
import os
import re
import shlex
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "lib"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "rows"))
from flow import (OBJECTS_DIR, Control, Within, blhc_reads, check_blhc,  # noqa: E402
                  declared_version, digest, expect, expect_installed_parts, faulty_copy,
                  files_under, judged, probe, read_recipe, step)
import built  # noqa: E402
import checks  # noqa: E402  (the verdicts on what the flows record)
import check_row_claims  # noqa: E402  (how the claims read Debian's flags and an ARM target)
import matrix  # noqa: E402  (what the tests need: the package's build dependencies)

PACKAGE = "libzorv-cpuinfo-dev"
MAINTAINER = "zorv cpuinfo suite <cpuinfo@zorv.invalid>"
# What the tests need that a machine building under nocheck may lack: the
# nocheck build is shown on a machine without them.
TESTS_ONLY = ("libgtest-dev", "qemu-user")
# The Build-Depends qualifier each Multi-Arch value asks for, so that a
# cross build takes the build machine's tools.
QUALIFIERS = {"foreign": "", "allowed": ":any", "same": ":native", "no": ":native"}
# What lintian must name of a copy of each package whose copyright file holds
# no notice: its tags were read, and the real package's none.
LINTIAN_CONTROL_TAG = "copyright-without-copyright-notice"


def builds(row):
    """The packages a row builds, by name: the host's under all hardening,
    with and without link-time optimisation (lto: the build is for it, which
    its module's compile must show), its tests on, and under
    nocheck by a packager running debian/rules by hand; or the cross package
    of the row's ARM target with its tests on, and under nocheck on a
    machine without the tests' packages."""
    if row["cross"]:
        architecture = debian_architecture(row)
        # The board's tune, appended as a maintainer appends it: the module
        # reads the target it builds and runs the tests on a core that has it.
        tune = matrix.SDK["tune"]
        return {architecture: {"options": "hardening=+all", "check": True, "arch": architecture,
                               "target": row["arm_target"], "core": row["arm_core"]},
                f"{architecture}-tuned": {"options": "hardening=+all", "check": True,
                                          "arch": architecture, "append": tune,
                                          "target": matrix.SDK["target"],
                                          "core": matrix.SDK["core"]},
                f"{architecture}-nocheck": {"options": "hardening=+all", "check": False,
                                            "arch": architecture, "lacking": TESTS_ONLY,
                                            "target": row["arm_target"]}}
    return {"hardened": {"options": "hardening=+all", "check": True},
            "hardened-lto": {"options": "hardening=+all optimize=+lto", "check": True, "lto": True},
            "by-hand-nocheck": {"options": "hardening=+all", "check": False, "by_hand": True}}


def debian_architecture(row):
    triple = matrix.arm_targets()[row["arm_target"]]["triple"]
    return step("dpkg-architecture", f"-t{triple}", "-qDEB_HOST_ARCH").strip()


def build_depends():
    """debhelper, and what the tests need (matrix.py's TEST_PACKAGES), each
    qualified by its Multi-Arch field as this machine has it, those only the
    tests need under <!nocheck>; the compilers come from build-essential."""
    needed = ["debhelper-compat (= 13)"]
    for package in sorted(set(matrix.TEST_PACKAGES) - {"g++", "make"}):
        multi_arch = step("dpkg-query", "-W", "-f=${Multi-Arch}", package).strip() or "no"
        qualified = package + QUALIFIERS[multi_arch]
        needed.append(qualified if package in matrix.EXAMPLE_PACKAGES else f"{qualified} <!nocheck>")
    return needed + ["qemu-user <cross !nocheck>"]


def build_depends_given(field):
    """The entries of the README's Build-Depends field, or None where the
    recipe is not one such field."""
    if not (field.startswith("Build-Depends: ") and field.endswith("\n")):
        return None
    return [entry.strip() for entry in field[len("Build-Depends: "):].split(",")]


def check_build_depends(field):
    """The README's Build-Depends field names what the tests need, each as
    qualified as this machine's packages ask (build_depends), no more. The
    control: the same reading of the field without its last entry, which
    the verdict must reject."""
    needed = build_depends()
    shortened = field[:field.rstrip("\n").rfind(",")] + "\n" if "," in field else ""
    judged(checks.build_depends_as_needed, {"given": build_depends_given(field), "needed": needed},
           control=Control("the README's Build-Depends", {
               "given": build_depends_given(shortened), "needed": needed},
               "the field without its last entry"))


def debian_files(row):
    """The packaging: debhelper with CMake, the README's nocheck and strip
    lines, and the tests' packages as build dependencies."""
    version = declared_version(row["source"])
    rules = "\n".join(read_recipe(row["source"], name, "make")
                      for name in ("debian-nocheck", "debian-strip"))
    field = read_recipe(row["source"], "control-build-depends", "text", names="Build-Depends:")
    check_build_depends(field)
    return {
        "control": f"""Source: zorv-cpuinfo
Section: libdevel
Priority: optional
Maintainer: {MAINTAINER}
{field}Standards-Version: 4.6.2
Rules-Requires-Root: no

Package: {PACKAGE}
Architecture: any
Multi-Arch: same
Depends: ${{misc:Depends}}
Description: processor information module of the zorv library
 The module's header, objects and archive, with its CMake package and its
 pkg-config file, for the library's other modules to link.
""",
        "rules": f"#!/usr/bin/make -f\n%:\n\tdh $@ --buildsystem=cmake\n\n{rules}",
        "changelog": f"""zorv-cpuinfo ({version}) unstable; urgency=medium

  * Built by the module's own suite.

 -- {MAINTAINER}  Fri, 25 Dec 2026 00:00:00 +0000
""",
        "copyright": debian_copyright(row["source"]),
        "source/format": "3.0 (native)\n",
    }


def debian_copyright(source):
    """debian/copyright as Debian's machine-readable format has it, from the
    repository's LICENSE: its holder and its text."""
    with open(os.path.join(source, "LICENSE"), encoding="utf-8") as stream:
        licence = stream.read()
    kind = re.match(r"(\S+) License\n", licence)
    holder = re.search(r"^Copyright \(c\) (.+)$", licence, re.M)
    expect(kind and holder, f"{source}/LICENSE names no licence and holder to package")
    text = licence[holder.end():].strip("\n")
    body = "\n".join(f" {line}" if line.strip() else " ." for line in text.splitlines())
    return ("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
            f"Upstream-Name: zorv-cpuinfo\n\nFiles: *\nCopyright: {holder.group(1)}\n"
            f"License: {kind.group(1)}\n{body}\n")


def copy_checkout(row, source):
    """The checkout without its builds and its history."""
    shutil.copytree(row["source"], source,
                    ignore=lambda directory, names: {"build", ".git"} & set(names)
                    if directory == row["source"] else set())


def copy_with_packaging(row, source):
    copy_checkout(row, source)
    for path, text in debian_files(row).items():
        os.makedirs(os.path.dirname(os.path.join(source, "debian", path)), exist_ok=True)
        with open(os.path.join(source, "debian", path), "w", encoding="utf-8") as stream:
            stream.write(text)
    os.chmod(os.path.join(source, "debian", "rules"), 0o755)


def parallel():
    """The caller's parallelism, as the rows take it: CMAKE_BUILD_PARALLEL_LEVEL,
    else every core."""
    return os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 1)


def without(work, lacking):
    """A machine without those packages, as far as a build can tell: a dpkg
    database that lacks them, and a PATH without the programs they hold."""
    admin = os.path.join(work, "dpkg")
    os.makedirs(os.path.join(admin, "updates"))
    with open("/var/lib/dpkg/status", encoding="utf-8") as stream:
        stanzas = stream.read().split("\n\n")
    kept = [stanza for stanza in stanzas
            if not re.match(r"Package: (%s)\n" % "|".join(map(re.escape, lacking)), stanza)]
    expect(len(stanzas) - len(kept) == len(lacking),
           f"the dpkg database does not hold each of {lacking} once, to take out")
    with open(os.path.join(admin, "status"), "w", encoding="utf-8") as stream:
        stream.write("\n\n".join(kept))
    programs = set()
    for package in lacking:
        programs |= {os.path.basename(path) for path in
                     step("dpkg-query", "-L", package).split() if "/bin/" in path}
    expect(programs, f"{lacking} hold no program to take off the PATH")
    farm = os.path.join(work, "bin")
    os.makedirs(farm)
    for directory in os.environ["PATH"].split(os.pathsep):
        if os.path.isdir(directory):
            for name in os.listdir(directory):
                if name not in programs and not os.path.exists(os.path.join(farm, name)):
                    os.symlink(os.path.join(directory, name), os.path.join(farm, name))
    return admin, farm, sorted(programs)


def package_builds_and_tests(row, work):
    """The module packaged from a copy of the checkout, once for each of
    the row's builds: what each logged, the package it made, and blhc --all
    on the module's compiles."""
    made = {}
    for name, build in builds(row).items():
        source = os.path.join(work, name, "zorv-cpuinfo")
        copy_with_packaging(row, source)
        environment = {"DEB_BUILD_MAINT_OPTIONS": build["options"],
                       "DEB_BUILD_OPTIONS": f"parallel={parallel()}"}
        # None of the caller's DEB_* (a package build's, where the suite runs
        # in one): the rules run by hand then see nothing dpkg-buildpackage exports.
        unset = tuple(variable for variable in os.environ if variable.startswith("DEB_"))
        command = ["dpkg-buildpackage", "-b", "-us", "-uc"]
        # A cross build is built with the cross profile, as sbuild builds one.
        profiles = ["cross"] if "arch" in build else []
        if "arch" in build:
            command.append(f"-a{build['arch']}")
        if build.get("append"):
            for flags in ("CFLAGS", "CXXFLAGS"):
                environment[f"DEB_{flags}_MAINT_APPEND"] = build["append"]
        if not build["check"]:
            environment["DEB_BUILD_OPTIONS"] += " nocheck"
            profiles.append("nocheck")
        if profiles:
            environment["DEB_BUILD_PROFILES"] = " ".join(profiles)
        if build.get("lacking"):
            admin, farm, programs = without(os.path.join(work, name), build["lacking"])
            # The same database without the profile must miss them, or it proved nothing.
            status, out, err = probe("dpkg-checkbuilddeps", f"--admindir={admin}",
                                     f"-a{build['arch']}", "-Pcross", cwd=source, unset=unset)
            command.append(f"--admindir={admin}")
            environment["PATH"] = farm
            # Itself a control: the database without the profile must refuse.
            judged(checks.refused_without_the_profile, {
                "lacking": build["lacking"], "checked": {"status": status,
                                                         "said": (out + err).splitlines()},
                "on_path": [p for p in programs if shutil.which(p, path=farm)]}, name,
                control=Within("checked"))
        if build.get("by_hand"):
            logs = []
            for target in ("build", "binary"):
                status, log, _ = probe("debian/rules", target, cwd=source, env=environment,
                                       unset=unset, merged=True)
                logs.append(log)
                if status != 0:
                    break
            log = "".join(logs)
        else:
            status, log, _ = probe(*command, cwd=source, env=environment, unset=unset,
                                   merged=True)
        with open(os.path.join(work, name, "build.log"), "w", encoding="utf-8") as stream:
            stream.write(log)
        expect(status == 0, f"{name}: {'debian/rules' if build.get('by_hand') else command[0]} "
                            f"failed ({status}); its log: {os.path.join(work, name, 'build.log')}"
                            f"\n{log[-4000:]}")
        debs = files_under(os.path.join(work, name), rf"{PACKAGE}_[^/]*\.deb")
        expect(len(debs) == 1, f"{name}: not one {PACKAGE} package: {files_under(work)}")
        unpacked = os.path.join(work, name, "unpacked")
        step("dpkg-deb", "-x", debs[0], unpacked)
        made_lines = module_compile_lines(name, log)
        made[name] = {"log": log, "unpacked": unpacked, "deb": debs[0], "source": source,
                      "build": build, "flags": maintainer_flags(build, unset),
                      "compile": made_lines,
                      "example": files_under(source, r"obj-[^/]*/examples/print_cpu_string"),
                      # blhc reads a log from dpkg-buildpackage's first line on.
                      "blhc": None if build.get("by_hand") else blhc_reads(
                          "blhc", os.path.join(work, name, "blhc"), made_lines)}
    return check_packages(row, made)


def maintainer_flags(build, unset):
    """The C++ flags dpkg-buildflags gives that build's maintainer options on
    its host, the map of the directory it runs in aside: each must reach the
    module's compile."""
    environment = {name: value for name, value in os.environ.items() if name not in unset}
    environment["DEB_BUILD_MAINT_OPTIONS"] = build["options"]
    if build.get("append"):
        for flags in ("CFLAGS", "CXXFLAGS"):
            environment[f"DEB_{flags}_MAINT_APPEND"] = build["append"]
    if "arch" in build:
        environment["DEB_HOST_ARCH"] = build["arch"]
    return check_row_claims.debian_flags("dpkg-buildflags", environment)


def module_compile_lines(name, log):
    """The build log's host architecture line and the module's compile
    lines, for blhc: the whole log holds the tests' own compiles too, and
    make's progress lines, which blhc takes for a non-verbose build where
    parallel jobs interleave them."""
    # The build, before the tests print what they ran.
    lines = log[:log.find("dh_auto_test")].splitlines(keepends=True)
    module = [line for line in lines if line.startswith("dpkg-buildpackage: info: host architecture")
              or (" -c " in line and re.search(r"/(main/cpuinfo|platform/assert13)\.cpp\b", line))]
    expect(any("zorv_cpuinfo.dir/main/cpuinfo.cpp.o" in line for line in module),
           f"{name}: the build log holds no compile of the module's object: {module}")
    return "".join(module)


def packaged(made):
    """The builds whose directory holds their one package."""
    return [name for name, package in made.items()
            if len(files_under(os.path.dirname(package["deb"]), rf"{PACKAGE}_[^/]*\.deb")) == 1]


def check_packages(row, made):
    # The control: the same reading with the first build's package taken
    # out of a copy of its directory's packages.
    first = next(iter(made))
    aside = os.path.join(os.path.dirname(os.path.dirname(made[first]["deb"])), "packages-control")
    os.makedirs(aside, exist_ok=True)
    judged(checks.every_build_packaged, {"made": packaged(made), "wanted": list(builds(row))},
           control=Control("built the packages", {"made": packaged(dict(made, **{first: dict(
               made[first], deb=os.path.join(aside, "none.deb"))})), "wanted": list(builds(row))},
               "a directory without the first build's package"))
    said = []
    for name, package in made.items():
        build = package["build"]
        multiarch = step("dpkg-architecture", *([f"-a{build['arch']}"] if "arch" in build else []),
                         "-qDEB_HOST_MULTIARCH").strip()
        ran = check_tests_ran(name, package)
        files = ["/" + os.path.relpath(path, package["unpacked"])
                 for path in files_under(package["unpacked"])]
        libdir = f"/usr/lib/{multiarch}"
        # The controls: the same reading of a copy of the package's tree
        # without its header and with a test program put in it.
        faulty = faulty_copy(package["unpacked"], "faulty")
        os.remove(os.path.join(faulty, "usr", "include", "zorv_cpuinfo", "main", "cpuinfo.h"))
        os.makedirs(os.path.join(faulty, "usr", "bin"), exist_ok=True)
        with open(os.path.join(faulty, "usr", "bin", "cpuinfo_test"), "w", encoding="utf-8"):
            pass
        faulty_files = ["/" + os.path.relpath(path, faulty) for path in files_under(faulty)]
        expect_installed_parts([os.path.relpath(path, "/usr") for path in files],
                               f"lib/{multiarch}", "zorv_cpuinfo", f"{name}: the package",
                               [os.path.relpath(path, "/usr") for path in faulty_files])
        judged(checks.holds_the_readme_layout, {"files": files, "libdir": libdir}, name,
               os.path.join(os.path.dirname(package["unpacked"]), "layout-record.json"),
               control=Control("holds /usr/bin/cpuinfo_test, outside",
                               {"files": faulty_files, "libdir": libdir},
                               "a test program put in a copy of its tree"))
        objects = check_objects_as_the_archive(row, name, package, libdir)

        def built_as(compile_lines):
            return {
                "name": name, "multiarch": multiarch, "flags": package["flags"],
                # debhelper's build step, as parallel as the caller asked: read
                # from the caller, not from what the flow passed on.
                "parallel": {"steps": re.findall(
                    r"^\tcd obj-[^ ]* && make -j(\d+) [^\n]*VERBOSE=1$", package["log"], re.M),
                    "caller": os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL"),
                    "cores": str(os.cpu_count())},
                "compiled": [line.split() for line in compile_lines.splitlines()
                             if "zorv_cpuinfo.dir/main/cpuinfo.cpp.o" in line],
                "target": check_row_claims.arm_target_built(objects) if row["cross"] else None,
                "wanted_target": build["target"] if row["cross"] else None,
                "lto": build.get("lto", False), "examples": package["example"]}
        # The control: the same reading of the build log with the maintainer
        # options' last flag taken out of the module's compile.
        flag = package["flags"][-1] if package["flags"] else "-O2"
        judged(checks.package_built_as_asked, built_as(package["compile"]), "",
               os.path.join(os.path.dirname(package["unpacked"]), "build-record.json"),
               control=Control("compiled without", built_as("\n".join(
                   " ".join(word for word in line.split() if word != flag)
                   for line in package["compile"].splitlines())),
                   f"{flag} taken out of the module's compile in its log"))
        # blhc reads only a log that dpkg-buildpackage began: each build but
        # the one by hand.
        if not build.get("by_hand"):
            check_blhc(row, package["blhc"], package["example"][0], name)
        check_lintian(name, package["deb"])
        said.append(f"{name}: {ran}, {len(files)} files")
    return "; ".join(said)


def check_tests_ran(name, package):
    """dh_auto_test ran the suite and every test passed; under nocheck, no
    test was configured or built, and none ran."""
    log = package["log"]
    summaries, results = built.ctest_results(log)
    builds_dir = files_under(package["source"], r"obj-[^/]*/CMakeCache\.txt")
    expect(len(builds_dir) == 1, f"{name}: not one debhelper build directory: {builds_dir}")
    build = os.path.dirname(builds_dir[0])
    if package["build"]["check"]:
        core = package["build"].get("core")
        due = ["emulator_traps_an_instruction_beyond_the_baseline"] if (
            core and matrix.arm_cores()[core]["beyond"] == "-") else []
        wanted = [package["build"]["target"], core] if core else None
        record = {"dh_auto_test": "dh_auto_test" in log,
                  "summaries": summaries, "results": results, "due_skips": due,
                  "chosen": built.cross_choices(log), "wanted": wanted}
        # The control: the same reading of the log with the first test's
        # result made a failure, which the verdict must reject.
        failed_log = re.sub(r"^(\s*\d+/\d+ Test +#\d+: \S+ \.+)[ *]*Passed", r"\1***Failed", log,
                            count=1, flags=re.M)
        faulty_summaries, faulty_results = built.ctest_results(failed_log)
        judged(checks.inner_suite_ran_whole, record, name,
               os.path.join(os.path.dirname(package["unpacked"]), "inner-suite-record.json"),
               control=Control("reported", dict(record, summaries=faulty_summaries,
                                                results=faulty_results),
                               "its log with the first test's result made a failure"))
        total = summaries[0][2]
        said = f"{total} tests passed"
        if due:
            said = f"{total - len(due)} of {total} tests passed, {', '.join(due)} skipped"
        if wanted:
            said += f" on qemu-arm -cpu {wanted[1]} ({wanted[0]})"
        return said
    programs = [os.path.relpath(path, build) for path in files_under(build)
                if os.access(path, os.X_OK) and is_elf(path)
                and not os.path.relpath(path, build).startswith("CMakeFiles/")]
    # A debhelper build directory, the thing under test, read as it stands.
    with open(builds_dir[0], encoding="utf-8") as stream:
        cache = stream.read()

    def nocheck(cache):
        setting = re.search(r"^ZORV_CPUINFO_BUILD_TESTS:BOOL=(.*)$", cache, re.M)
        return {"summaries": summaries, "results": results, "programs": programs,
                "looked": re.findall(r"^(ZORV_GTEST_SOURCE_DIR|GTest_DIR|ZORV_QEMU_ARM)[:=].*$",
                                     cache, re.M),
                "tests_setting": setting.group(1) if setting else None}
    # The control: the same reading of the cache with GoogleTest looked for.
    judged(checks.nocheck_builds_no_tests, nocheck(cache), name, control=Control(
        "under nocheck", nocheck(cache + "GTest_DIR:PATH=/usr/lib/cmake/GTest\n"),
        "its cache with GoogleTest looked for"))
    return "no test built or run"


def is_elf(path):
    with open(path, "rb") as stream:
        return stream.read(4) == b"\x7fELF"


def without_copyright_notice(deb, work):
    """A copy of the package whose copyright file holds no Copyright: line,
    its checksums made again, as a packager's slip would leave it."""
    tree = os.path.join(work, "tree")
    shutil.rmtree(tree, ignore_errors=True)
    os.makedirs(work, exist_ok=True)
    step("dpkg-deb", "-R", deb, tree)
    copyrights = files_under(tree, r"usr/share/doc/[^/]+/copyright")
    expect(len(copyrights) == 1, f"{deb} holds not one copyright file: {copyrights}")
    with open(copyrights[0], encoding="utf-8") as stream:
        text = stream.read()
    with open(copyrights[0], "w", encoding="utf-8") as stream:
        stream.write(re.sub(r"^Copyright: .*\n", "", text, flags=re.M))
    sums = []
    for path in files_under(tree):
        relative = os.path.relpath(path, tree)
        if not relative.startswith("DEBIAN" + os.sep):
            with open(path, "rb") as stream:
                sums.append(f"{hashlib.md5(stream.read()).hexdigest()}  {relative}\n")
    with open(os.path.join(tree, "DEBIAN", "md5sums"), "w", encoding="utf-8") as stream:
        stream.write("".join(sorted(sums, key=lambda line: line.split("  ", 1)[1])))
    copy = os.path.join(work, os.path.basename(deb))
    step("dpkg-deb", "--root-owner-group", "-b", tree, copy)
    return copy


def check_lintian(name, deb):
    """lintian --pedantic names nothing of the package, and names a copy of
    it without a copyright notice: its tags were read."""
    def said(package):
        status, out, err = probe("lintian", "--pedantic", "--tag-display-limit", "0", package)
        return {"deb": package, "status": status, "output": out + err,
                "tags": built.lintian_tags(out)}
    record = said(deb)
    record["control"] = dict(said(without_copyright_notice(
        deb, os.path.join(os.path.dirname(deb), "lintian-control"))), expected=LINTIAN_CONTROL_TAG)
    judged(checks.lintian_names_nothing, record, name,
           os.path.join(os.path.dirname(deb), "lintian-record.json"), control=Within("control"))


def check_objects_as_the_archive(row, name, package, libdir):
    """The loose objects a CMake user links are the archive's members, as
    the distribution's strip left them: the same bytes, no debug
    information or link-time code, and the module's code still there."""
    root = package["unpacked"] + libdir
    members = os.path.join(os.path.dirname(package["unpacked"]), "members")
    os.makedirs(members)
    step("ar", "x", os.path.join(root, "libzorv_cpuinfo.a"), cwd=members)
    pattern = OBJECTS_DIR.format(libdir=re.escape(libdir[1:])) + r".*\.o"
    loose = files_under(package["unpacked"], pattern)

    def record(unpacked):
        module = os.path.join(unpacked + libdir, "objects-None", "zorv_cpuinfo", "main",
                              "cpuinfo.cpp.o")
        return {"loose": [{"name": os.path.basename(path), "digest": digest(path),
                           "sections": [section["name"] for section in built.sections(path)]}
                          for path in files_under(unpacked, pattern)],
                "members": [{"name": member, "digest": digest(os.path.join(members, member))}
                            for member in sorted(os.listdir(members))],
                "defined": [symbol["name"] for symbol in built.symbols(module)]
                if os.path.exists(module) else []}
    # The control: the same reading of a copy of the tree whose object is
    # the build's own, unstripped, which the verdict must reject.
    unstripped = faulty_copy(package["unpacked"], "unstripped")
    built_object = files_under(package["source"], r"obj-[^/]*/CMakeFiles/zorv_cpuinfo\.dir/main/"
                                                  r"cpuinfo\.cpp\.o")
    expect(built_object, f"{name}: the build holds no object of main/cpuinfo.cpp")
    for path in files_under(unstripped, pattern):
        if os.path.basename(path) == "cpuinfo.cpp.o":
            shutil.copy(built_object[0], path)
    judged(checks.objects_as_the_archive, record(package["unpacked"]), name,
           os.path.join(os.path.dirname(package["unpacked"]), "objects-record.json"),
           control=Control("cpuinfo.cpp.o is not the archive's", record(unstripped),
                           "the build's own object, unstripped, in a copy of the tree"))
    return loose


def objects_are_the_same_from_two_checkouts(row, work):
    """The module's objects built under Debian's flags with link-time
    optimisation (hardening=+all optimize=+lto, from dpkg-buildflags run in
    each checkout), from two checkouts under other paths, each with its
    build directory inside, as debhelper's is: as the README says, they
    differ as built, and are the same once the README's strip line has run."""
    strip = re.search(r"-exec \$\(DEB_HOST_GNU_TYPE\)(-strip) (.*) \{\} \+$",
                      read_recipe(row["source"], "debian-strip", "make"), re.M)
    expect(strip, "the README's debian-strip line runs no $(DEB_HOST_GNU_TYPE)-strip on {} +")
    triple = step("dpkg-architecture", "-qDEB_HOST_GNU_TYPE").strip()
    objects = {}
    # (dpkg-buildflags maps no path that holds a space.)
    for place in ("one", os.path.join("another", "place")):
        source = os.path.join(work, place, "zorv-cpuinfo")
        copy_checkout(row, source)
        flags = {}
        for kind in ("CPPFLAGS", "CXXFLAGS", "LDFLAGS"):
            status, out, err = probe("dpkg-buildflags", "--get", kind, cwd=source,
                                     env={"DEB_BUILD_MAINT_OPTIONS": "hardening=+all optimize=+lto"})
            expect(status == 0, f"dpkg-buildflags --get {kind} failed ({status}): {err}")
            flags[kind] = out.strip()
        expect(f"-ffile-prefix-map={source}=." in flags["CXXFLAGS"].split()
               and "-flto=auto" in flags["CXXFLAGS"].split(),
               f"dpkg-buildflags gives no map of {source}, or no -flto=auto: {flags}")
        build = os.path.join(source, "obj-" + triple)
        flags["CXXFLAGS"] += " " + flags.pop("CPPFLAGS")
        step(row["cmake"], "-S", source, "-B", build, "-DCMAKE_BUILD_TYPE=None",
             "-DZORV_CPUINFO_BUILD_TESTS=OFF", "-DZORV_CPUINFO_BUILD_EXAMPLES=OFF", env=flags)
        step(row["cmake"], "--build", build, "--target", "zorv_cpuinfo", env=flags)
        found = files_under(os.path.join(build, "CMakeFiles", "zorv_cpuinfo.dir"), r".*\.o")
        expect(found, f"the build in {build} made no object of the module")
        objects[place] = {os.path.relpath(path, build): path for path in found}
    def digests(paths):
        return {name: digest(path) for name, path in paths.items()}

    places = list(objects)
    record = {"places": places, "built": {place: digests(objects[place]) for place in places}}
    for place in places:
        step(f"{triple}{strip.group(1)}", *shlex.split(strip.group(2)), *objects[place].values())
    record["stripped"] = {place: digests(objects[place]) for place in places}
    # The control: the same reading, the objects as built read as if
    # stripped, which the verdict must reject.
    judged(checks.same_once_stripped, record, "the objects of two checkouts",
           os.path.join(work, "reproduced-record.json"), control=Control(
               "still differ", dict(record, stripped=record["built"]),
               "the objects as built, read as stripped"))
    return f"{sorted(record['built'][places[0]])} differ as built, and are the same stripped"
