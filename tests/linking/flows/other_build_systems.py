"""Flows of a C library built without CMake that takes the module in, as the
README says: with GNU Make or Meson, from the sources by the README's recipe,
from the installed package by pkg-config alone, or (Meson) through its CMake
module from subprojects/; and of the pkg-config file itself."""
import os
import re
import shlex
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "lib"))
from flow import (Control, Within, archive_name, blhc_reads, cache_value,  # noqa: E402
                  check_blhc, cmake, configure, declared_version, dynamic_names, expect,
                  expect_stand_in, faulty_copy, files_under, judged, module_names,
                  needs_no_cxx_runtime,
                  printed_by, printed_through, probe, read_recipe, step)
import built  # noqa: E402
import checks  # noqa: E402

STAGED_PREFIX = "/zorv-cpuinfo-prefix"


def only_this_package(pc_dir):
    """pkg-config's environment that reads this package alone, whatever the
    machine has (a cross build's, for one)."""
    return {"unset": ("PKG_CONFIG_PATH",),
            "env": {"PKG_CONFIG_LIBDIR": pc_dir, "PKG_CONFIG_SYSROOT_DIR": ""}}


def c_library_links_the_module(row, work, build_system, source, linkage, flags="",
                               module_build=""):
    """The C library (shared or static) and a program that links it, built
    with the row's compilers and flags, or with a distribution's flag set
    after them; for pkg-config, the module's own build (module_build) staged
    under DESTDIR at a prefix it is not found at."""
    tools = tools_for(row, build_system, flags)
    staged = None
    if source == "pkg-config":
        staged = stage_the_module(row, work, module_build, shlex.split(tools["AR"]))
    builder = build_with_make if build_system == "make" else build_with_meson
    made = builder(row, work, source, linkage, tools, staged)
    made["printed"] = printed_by(row, os.path.join(work, "build", "program"), "zorv_c",
                                 "the program")
    return check_c_library(row, work, build_system, source, linkage, flags, tools, made, staged)


def tools_for(row, build_system, flags):
    """The compilers and flags a build system is given: the row's, or a flag
    set's; with the emulated C library's link, where the row gives it there,
    in the compilers' flags for Make, in the linker's for Meson, which links
    with LDFLAGS alone."""
    tools = dict(row["flag_sets"][flags] if flags else row["tools"])

    def declared(tools):
        return {"name": flags or "of the row's own tools", "blhc": tools["blhc"],
                "blhc_program": tools["BLHC"], "cppflags": tools["CPPFLAGS"] if flags else None,
                "optimised": tools["optimised"] if flags else None}
    # Declared, so that a column left empty or a tool's variable misspelt
    # fails rather than leaves blhc unrun. The control: the same reading of
    # the set with its blhc column left empty, which the verdict must reject.
    judged(checks.flag_set_declared, declared(tools), control=Control(
        "neither yes nor no", declared(dict(tools, blhc="")), "its blhc column left empty"))
    tools["blhc"] = tools["blhc"] == "yes"
    link = tools["LINK_IN_COMPILER_FLAGS"]
    if link:
        for name in ("LDFLAGS", "SHARED_LDFLAGS"):
            tools[name] = tools[name].replace(link, "")
        given = ("CFLAGS", "CXXFLAGS") if build_system == "make" else ("LDFLAGS", "SHARED_LDFLAGS")
        for name in given:
            tools[name] += " " + link
    return tools


def build_with_make(row, work, source, linkage, tools, staged):
    """The Make parent, given the tools on its command line and CPPFLAGS in
    the environment, as a package build exports it. Make splits a path at its
    spaces: the paths it handles are relative to the build directory, the
    repository as cpuinfo/ there, as the README has it, and the projects'
    sources linked in beside it."""
    build = os.path.join(work, "build")
    projects = os.path.join(row["source"], "tests", "linking")
    os.makedirs(build)
    os.symlink(row["source"], os.path.join(build, "cpuinfo"))
    os.symlink(projects, os.path.join(build, "projects"))
    arguments = [f"FROM={source}", f"LINKAGE={linkage}", "PROJECTS_DIR=projects"] + [
        f"{name}={tools[name]}"
        for name in ("CC", "CXX", "AR", "CFLAGS", "CXXFLAGS", "LDFLAGS", "SHARED_LDFLAGS")]
    environment = {"unset": (), "env": {}}
    if source == "recipe":
        with open(os.path.join(build, "recipe.mk"), "w", encoding="utf-8") as stream:
            stream.write(read_recipe(row["source"], "make", "make"))
        arguments.append("RECIPE=recipe.mk")
    else:
        # pkg-config escapes a space or a bracket for the shell, not a
        # parenthesis: the staged package, too, by a path relative to here.
        os.symlink(staged["stage"], os.path.join(build, "stage"))
        environment = only_this_package(
            os.path.join("stage", os.path.relpath(staged["pc_dir"], staged["stage"])))
    environment["env"]["CPPFLAGS"] = tools["CPPFLAGS"]
    logs = {"make": step("make", "-C", build, "-f",
                         os.path.join(projects, "make_parent", "Makefile"), *arguments,
                         **environment)}
    if tools["blhc"]:
        architecture = step("dpkg", "--print-architecture").strip()
        logs.update(blhc_reads(tools["BLHC"], work, f"dpkg-buildpackage: info: host "
                                                    f"architecture {architecture}\n{logs['make']}"))
    objects = staged["objects"] if staged else files_under(build, r"cpuinfo-objects/.*\.o")
    return {"objects": objects, "logs": logs}


def build_with_meson(row, work, source, linkage, tools, staged):
    """The Meson parent, given the compilers and flags in the environment,
    as users give them; plain, so that it adds no flags of its own, and not
    as-needed, so that a runtime the library were given would show among its
    needs; static libraries not position-independent unless they ask, as the
    recipe's must for a shared library to take them in. A subproject is set
    up again for a debug and a release build."""
    build, meson_source = os.path.join(work, "build"), os.path.join(work, "source")
    projects = os.path.join(row["source"], "tests", "linking")
    shutil.copytree(os.path.join(projects, "meson_parent"), meson_source)
    for part in ("c_parent/library.c", "downstream/uses_c_parent.c"):
        os.makedirs(os.path.dirname(os.path.join(meson_source, part)), exist_ok=True)
        shutil.copy(os.path.join(projects, part), os.path.join(meson_source, part))
    write_meson_recipe(row, meson_source, source)
    environment = only_this_package(staged["pc_dir"]) if staged else {"unset": (), "env": {}}
    compilers = {**environment["env"], "CC": tools["CC"], "CXX": tools["CXX"]}
    flags = {name: tools[name] for name in ("AR", "CPPFLAGS", "CFLAGS", "CXXFLAGS", "LDFLAGS")}
    # The subproject, not a zorv_cpuinfo.pc the machine may have.
    fallback = ["--force-fallback-for=zorv_cpuinfo"] if source == "subproject" else []
    logs = {"meson setup": step("meson", "setup", "--buildtype=plain", "-Db_asneeded=false",
                                "-Db_staticpic=false", f"-Ddefault_library={linkage}",
                                f"-Dfrom={source}", *fallback, build, meson_source,
                                unset=environment["unset"], env={**compilers, **flags})}
    step("meson", "compile", "-C", build)
    if source == "subproject":
        for build_type in ("debug", "release"):
            step("meson", "setup", f"--buildtype={build_type}", f"-Dfrom={source}", *fallback,
                 os.path.join(work, build_type), meson_source, unset=environment["unset"],
                 env=compilers)
        # One major version up, which the subproject's version must refuse.
        recipe = os.path.join(meson_source, "cpuinfo_recipe", "meson.build")
        with open(recipe, encoding="utf-8") as stream:
            text = stream.read()
        major = int(declared_version(row["source"]).split(".")[0])
        expect("version: '>=1.0'" in text, f"the README's subproject lines ask no '>=1.0':\n{text}")
        with open(recipe, "w", encoding="utf-8") as stream:
            stream.write(text.replace("version: '>=1.0'", f"version: '>={major + 1}'"))
        logs["newer"] = probe("meson", "setup", f"-Dfrom={source}", *fallback,
                              os.path.join(work, "newer"), meson_source,
                              unset=environment["unset"], env=compilers)
    where = {"recipe": r"cpuinfo_recipe/.*\.o", "subproject": r"subprojects/cpuinfo/.*\.o"}
    objects = staged["objects"] if staged else files_under(build, where[source])
    return {"objects": objects, "logs": logs}


def stage_the_module(row, work, module_build, ar):
    """The module's install, staged under DESTDIR, and what a library takes
    in from it: its archive's members."""
    stage = os.path.join(work, "stage")
    cmake(row, "--install", module_build, "--prefix", STAGED_PREFIX, env={"DESTDIR": stage})
    pc_files = files_under(stage, r".*/zorv_cpuinfo\.pc")
    archives = files_under(stage, rf".*/lib{archive_name(module_build)}\.a")
    expect(len(pc_files) == 1 and len(archives) == 1,
           f"the module's install holds no one pkg-config file and archive: {files_under(stage)}")
    members = os.path.join(work, "members")
    os.makedirs(members)
    step(*ar, "x", archives[0], cwd=members)
    pc_dir = os.path.dirname(pc_files[0])
    given = {option: step("pkg-config", *option.split(), "zorv_cpuinfo",
                          **only_this_package(pc_dir))
             for option in ("--cflags", "--cflags --libs")}
    return {"stage": stage, "pc_dir": pc_dir, "objects": files_under(members, r"[^/]*\.o"),
            "given": given}


def pkg_config_unstaged(staged):
    """What pkg-config gives (--cflags --libs) from a copy of the staged .pc
    whose prefix is the one it was installed for, written out, as a file that
    does not name its own place has it."""
    copy = staged["pc_dir"].rstrip("/") + "-prefix-written-out"
    os.makedirs(copy, exist_ok=True)
    with open(os.path.join(staged["pc_dir"], "zorv_cpuinfo.pc"), encoding="utf-8") as stream:
        text = stream.read()
    text, count = re.subn(r"^prefix=.*$", f"prefix={STAGED_PREFIX}", text, flags=re.M)
    expect(count == 1, f"the staged .pc sets no prefix: {text}")
    with open(os.path.join(copy, "zorv_cpuinfo.pc"), "w", encoding="utf-8") as stream:
        stream.write(text)
    return step("pkg-config", "--cflags", "--libs", "zorv_cpuinfo", **only_this_package(copy))


def write_meson_recipe(row, meson_source, source):
    """The README's Meson lines where the project reads them: the recipe with
    the repository's path as a Meson string, or the subproject's, with the
    repository under subprojects/."""
    directory = os.path.join(meson_source, "cpuinfo_recipe")
    os.makedirs(directory, exist_ok=True)
    if source == "recipe":
        recipe = read_recipe(row["source"], "meson", "meson")
        expect(re.match(r"cpuinfo_dir = '[^'\n]*'\n", recipe),
               f"the README's Meson recipe does not begin with cpuinfo_dir: {recipe}")
        quoted = row["source"].replace("\\", "\\\\").replace("'", "\\'")
        recipe = f"cpuinfo_dir = '{quoted}'" + recipe[recipe.find("\n"):]
    elif source == "subproject":
        recipe = read_recipe(row["source"], "meson-subproject", "meson")
        os.makedirs(os.path.join(meson_source, "subprojects"))
        os.symlink(row["source"], os.path.join(meson_source, "subprojects", "cpuinfo"))
    else:
        return
    with open(os.path.join(directory, "meson.build"), "w", encoding="utf-8") as stream:
        stream.write(recipe)


def check_c_library(row, work, build_system, source, linkage, flags, tools, made, staged):
    build = os.path.join(work, "build")
    library = os.path.join(build, "libzorv_c.so" if linkage == "shared" else "libzorv_c.a")
    program = os.path.join(build, "program")
    objects, logs = made["objects"], made["logs"]
    # What the module's objects define and leave undefined: __assert13 among
    # the undefined where the code still refers to it.
    defined, undefined = module_names(row, work, objects) if objects else ([], [])
    # A static library taken in from the sources holds the module's code
    # itself, not only the build's own archive of it (which is not
    # installed): each of the module's objects is among its members (by
    # path, in Meson's thin one).
    def record(library):
        members = None
        if linkage == "static" and source != "pkg-config" and os.path.exists(library):
            members = [os.path.basename(member)
                       for member in built.archive_members(shlex.split(tools["AR"]), library)]
        return {
            "build_system": build_system, "source": source, "linkage": linkage,
            "library": library if os.path.exists(library) else None,
            "objects": [os.path.basename(path) for path in objects],
            "printed": {"what": "the program", "printed": made["printed"],
                        "expected": printed_through(row, "zorv_c")},
            "blhc": tools["blhc"], "logs": sorted(logs), "members": members,
            # Optimised by g++, the module's code folds the length check: no strlen.
            "optimised": tools["optimised"] if flags else None, "undefined": undefined}
    # The control: the same reading of a copy of the build without its
    # library, which the verdict must reject.
    removed = faulty_copy(build, "library-removed")
    os.remove(os.path.join(removed, os.path.basename(library)))
    judged(checks.c_library_takes_the_module_in, record(library), control=Control(
        "no library or no module objects",
        record(os.path.join(removed, os.path.basename(library))), "the library removed"))
    # What each way of taking the module in must show beside the rest, and
    # each build system: looked up, so that a source or a build system
    # misspelt fails rather than skips its checks.
    for check in SOURCE_CHECKS[source] + BUILD_SYSTEM_CHECKS[build_system]:
        check(row, work, logs, staged, source)
    if tools["blhc"]:
        check_blhc(row, logs, program)
    expect_stand_in(row, work, objects, f"the module's objects ({objects})")
    # The module's code is in the shared library, or in the program that
    # links the static one.
    holder = library if linkage == "shared" else program
    for path in [program] + ([library] if linkage == "shared" else []):
        check_linked_file(row, path, path == library, path == holder, defined, undefined,
                          objects)
    return (f"{build_system} from {source}, {linkage}: runs, needs only the C library, exports "
            f"nothing of the module's; stand-in: {row['stand_in']}"
            + ("; blhc passes its log and misses the fortify flag taken out" if tools["blhc"] else ""))


def check_meson_setup(row, work, logs, staged, source):
    """meson setup warns of nothing. The control: the same reading of what
    it said, with a warning of Meson's added, which the verdict must reject."""
    said = logs["meson setup"]
    judged(checks.meson_setup_is_quiet, {"said": said.splitlines()}, f"meson setup, from {source}",
           control=Control("meson setup warns", {"said": (
               said + "WARNING: Project targets '>=0.50' but uses a newer feature\n").splitlines()},
               "a warning added to what it said"))


def check_staged_package(row, work, logs, staged, source):
    """The include directory, and nothing else for the compiler; the staged
    package names its own place."""
    # The control: the same reading of pkg-config's answer from the .pc as
    # installed, outside the stage, which names the prefix it was installed for.
    unstaged = pkg_config_unstaged(staged)
    judged(checks.staged_package_names_its_place, {
        "cflags": staged["given"]["--cflags"], "both": staged["given"]["--cflags --libs"],
        "stage": staged["stage"], "installed_prefix": STAGED_PREFIX}, control=Control(
        "does not name its own place", {
            "cflags": staged["given"]["--cflags"], "both": unstaged, "stage": staged["stage"],
            "installed_prefix": STAGED_PREFIX}, "the .pc read as if not staged"))


def check_subproject_build_types(row, work, logs, staged, source):
    """A subproject follows the project's build type: unoptimised in a debug
    build, optimised in a release one, as the module's command shows."""
    def levels(build_type):
        command = built.source_command(
            os.path.join(work, build_type, "compile_commands.json"),
            os.path.join(work, "source", "subprojects", "cpuinfo", "main", "cpuinfo.cpp"))
        return [argument for argument in shlex.split(command) if argument.startswith("-O")]
    expected = {"debug": "-O0", "release": "-O3"}
    builds = [{"build_type": build_type, "expected": level, "levels": levels(build_type)}
              for build_type, level in expected.items()]
    # The control: the same reading, each build's command read from the
    # other's, which the verdict must reject.
    swapped = [{"build_type": build_type, "expected": level,
                "levels": levels("release" if build_type == "debug" else "debug")}
               for build_type, level in expected.items()]
    judged(checks.subproject_follows_build_types, {"builds": builds}, control=Control(
        "build compiles the module at", {"builds": swapped}, "each build's command the other's"))


def check_subproject_version(row, work, logs, staged, source):
    """The subproject's dependency carries the CMake project's version, which
    the README's '>=1.0' takes and one major version up refuses."""
    status, out, err = logs["newer"]
    # The control within: a project asking one major version up, refused.
    judged(checks.subproject_carries_the_version, control=Within("newer"), record={
        "declared": declared_version(row["source"]),
        "found": re.findall(r"Dependency zorv_cpuinfo found: YES (\S+)", logs["meson setup"]),
        "newer": {"status": status, "said": (out + err).splitlines()}})


SOURCE_CHECKS = {"recipe": (), "pkg-config": (check_staged_package,),
                 "subproject": (check_subproject_build_types, check_subproject_version)}
BUILD_SYSTEM_CHECKS = {"make": (), "meson": (check_meson_setup,)}


def check_linked_file(row, path, is_library, holds_the_module, defined, undefined, objects):
    """A file linked against the C library needs only it (and the C
    library), and exports nothing the module defines; the library exports
    its entry, and the program imports at least what it calls, so that an
    empty table cannot pass. Where the C library has __assert13, the module's
    code takes it from there."""
    needs = needs_no_cxx_runtime(row, path, only=("libzorv_c.so", "libzorv_fixture_libc.so"))
    if not needs:
        return  # static: checked for the module's code and no C++ runtime's
    exported, imported = dynamic_names(row, path)
    record = {
        "file": path, "is_library": is_library, "holds_the_module": holds_the_module,
        "entry": "zorv_c_description_length", "stand_in": row["stand_in"],
        "defined": defined, "needed": undefined, "exported": exported, "imported": imported,
        "assert13_sections": [symbol["section"] for symbol in built.symbols(path)
                              if symbol["name"] == "__assert13"]}
    # The control: for a library, the same reading with the library's own
    # object read beside the module's, so that its entry is among what they
    # define; for a program, of a copy whose dynamic symbol table reads empty.
    if is_library:
        control = Control(f"exports {record['entry']}, which the module defines", dict(
            record, defined=module_names(row, os.path.join(os.path.dirname(path), "control"),
                                         objects + files_under(os.path.dirname(path),
                                                               r"(.*/)?[^/]*library(\.c)?\.o"))[0]),
            "the library's own object read as the module's")
    else:
        emptied = built.with_section_emptied(path, ".dynsym", f"{path}-dynamic-symbols-emptied")
        read = dynamic_names(row, emptied)
        control = Control("imports nothing", dict(record, file=emptied, exported=read[0],
                                                  imported=read[1]),
                          "a copy whose dynamic symbols read empty")
    judged(checks.linked_file_keeps_the_module_inside, record, control=control)


def pkg_config_file_fits_every_install(row, work):
    """The installed pkg-config file names the right directories however the
    module is installed: under /usr with the multiarch library directory
    GNUInstallDirs gives there, no system -L, and right when staged under
    DESTDIR (PKG_CONFIG_SYSROOT_DIR); at another prefix, from the file's own
    place, surviving a move; with absolute directories; and with a prefix
    that holds what a shell reads (a space, #) and the library directory
    outside it. The .pc and the package both give the project's version."""
    options = ("-DZORV_CPUINFO_BUILD_TESTS=OFF", "-DZORV_CPUINFO_BUILD_EXAMPLES=OFF")
    builds = {"usr": ("-DCMAKE_INSTALL_PREFIX=/usr",),
              "absolute": (f"-DCMAKE_INSTALL_PREFIX={work}/absolute/prefix",
                           f"-DCMAKE_INSTALL_LIBDIR={work}/absolute/prefix/lib64",
                           f"-DCMAKE_INSTALL_INCLUDEDIR={work}/absolute/prefix/headers"),
              "odd": (f"-DCMAKE_INSTALL_PREFIX={work}/odd a#b/in a#b/prefix",
                      f"-DCMAKE_INSTALL_LIBDIR={work}/odd a#b/elsewhere/lib"),
              "dollar": (f"-DCMAKE_INSTALL_LIBDIR={work}/dollar/lib",),
              "quote": (f"-DCMAKE_INSTALL_PREFIX={work}/o'brien/prefix",)}
    for name, settings in builds.items():
        configure(row, row["source"], os.path.join(work, f"{name}-build"), *options, *settings)
        cmake(row, "--build", os.path.join(work, f"{name}-build"))
    usr_build = os.path.join(work, "usr-build")
    stage = os.path.join(work, "stage")
    cmake(row, "--install", usr_build, env={"DESTDIR": stage})
    configure(row, os.path.join(row["source"], "tests", "linking", "downstream"),
              os.path.join(work, "usr-downstream"), "-DPACKAGES=zorv_cpuinfo",
              f"-DCMAKE_PREFIX_PATH={stage}/usr")
    # Another major version asked for, older or newer, is refused.
    versions = {}
    for asked in ("0.9", "2"):
        versions[asked] = probe(row["cmake"], "-C", row["caches"]["row"],
                                "-S", os.path.join(row["source"], "tests", "linking", "downstream"),
                                "-B", os.path.join(work, f"downstream-asks-{asked}"),
                                "-DPACKAGES=zorv_cpuinfo", f"-DZORV_DOWNSTREAM_VERSION={asked}",
                                f"-DCMAKE_PREFIX_PATH={stage}/usr")
    installed, moved = os.path.join(work, "installed"), os.path.join(work, "moved here")
    cmake(row, "--install", usr_build, "--prefix", installed)
    shutil.copytree(installed, os.path.join(work, "before the move"), symlinks=True)
    os.rename(installed, moved)
    cmake(row, "--install", os.path.join(work, "absolute-build"))
    cmake(row, "--install", os.path.join(work, "odd-build"))
    cmake(row, "--install", os.path.join(work, "quote-build"))
    # A $, which pkg-config hands to the user's shell bare: the install says so.
    dollar = probe(row["cmake"], "--install", os.path.join(work, "dollar-build"),
                   "--prefix", f"{work}/cost $5")
    return check_pkg_config_file(row, work, stage, moved, dollar, versions)


def pkg_config(work, pc_dir, *option, sysroot=""):
    """What pkg-config gives for the package in <pc dir> alone, run in the
    work directory; the sysroot relative to it, as pkgconf 1.8.1 applies one
    that holds a space twice."""
    environment = only_this_package(pc_dir)
    if sysroot:
        environment["env"]["PKG_CONFIG_SYSROOT_DIR"] = os.path.relpath(sysroot, work)
    return step("pkg-config", *option, "zorv_cpuinfo", cwd=work, **environment).strip()


def read_paths(work, pc_dir, archive, sysroot=""):
    """What -I and -L pkg-config gives name, as the shell reads them, and
    whether each directory holds the header or the archive."""
    read = []
    for letter, option, held in (("I", "--cflags", "main/cpuinfo.h"),
                                 ("L", "--libs-only-L", f"lib{archive}.a")):
        given = pkg_config(work, pc_dir, option, sysroot=sysroot)
        unescaped = re.sub(r"\\(.)", r"\1", given)
        read.append({"where": pc_dir, "option": option, "letter": letter, "held": held,
                     "given": given, "unescaped": unescaped,
                     "holds": os.path.exists(os.path.join(work, unescaped[2:], held))})
    return read


def read_meaning(work, pc_dir):
    """pkg-config --validate (pkgconf warns of a line it cannot read, and
    still exits 0), and what a shared and a static link are given."""
    status, out, err = probe("pkg-config", "--validate", "zorv_cpuinfo", cwd=work,
                             **only_this_package(pc_dir))
    return {"where": f"{pc_dir}/zorv_cpuinfo.pc",
            "validate": {"status": status, "said": (out + err).splitlines()},
            "shared": pkg_config(work, pc_dir, "--libs"),
            "static": pkg_config(work, pc_dir, "--static", "--libs")}


def read_layout(root, libdir):
    return {"where": root, "libdir": libdir,
            "files": [os.path.relpath(path, root) for path in files_under(root)]}


def check_pkg_config_file(row, work, stage, moved, dollar, versions):
    usr_build = os.path.join(work, "usr-build")
    archive = archive_name(usr_build)
    libdir = cache_value(usr_build, "CMAKE_INSTALL_LIBDIR")
    usr = os.path.join(stage, "usr")
    usr_pc_dir = os.path.join(usr, libdir, "pkgconfig")
    before = os.path.join(work, "before the move")
    absolute = os.path.join(work, "absolute", "prefix")
    odd_pc_dir = os.path.join(work, "odd a#b", "elsewhere", "lib", "pkgconfig")
    quote_libdir = cache_value(os.path.join(work, "quote-build"), "CMAKE_INSTALL_LIBDIR")
    quote_pc_dir = os.path.join(work, "o'brien", "prefix", quote_libdir, "pkgconfig")
    major = int(declared_version(row["source"]).split(".")[0])
    # The version, as the project declares it, for PKG_CHECK_MODULES and
    # find_package alike: one major version up refused.
    pkg_config(work, usr_pc_dir, f"--atleast-version={major}")
    newer, _, _ = probe("pkg-config", f"--atleast-version={major + 1}", "zorv_cpuinfo",
                        **only_this_package(usr_pc_dir))
    paths = read_paths(work, usr_pc_dir, archive, sysroot=stage)
    quoted = []
    if "'" in work:
        # Under a ', which pkgconf drops from ${pcfiledir}, the file names
        # the prefix it was installed to, absolute, and is not moved.
        quoted = [{"where": pc_dir, "expected": f"-I{work}/installed/include/zorv_cpuinfo",
                   "given": re.sub(r"\\(.)", r"\1", pkg_config(work, pc_dir, "--cflags"))}
                  for pc_dir in (os.path.join(before, libdir, "pkgconfig"),
                                 os.path.join(moved, libdir, "pkgconfig"))]
    else:
        # At a prefix of the user's, before and after it is moved.
        paths += read_paths(work, os.path.join(before, libdir, "pkgconfig"), archive)
        paths += read_paths(work, os.path.join(moved, libdir, "pkgconfig"), archive)
    paths += read_paths(work, os.path.join(absolute, "lib64", "pkgconfig"), archive)
    paths += read_paths(work, odd_pc_dir, archive)
    # Under a ', which pkgconf drops from ${pcfiledir}: named absolute.
    paths += read_paths(work, quote_pc_dir, archive)
    # The odd prefix, named from the file's own place: every value escaped.
    prefix = "${pcfiledir}/../../../in\\ a\\#b/prefix"
    if "'" in work:  # absolute, as under a ' it must be
        prefix = re.sub(r"([ '\"#\\])", r"\\\1", f"{work}/odd a#b/in a#b/prefix")
    with open(os.path.join(odd_pc_dir, "zorv_cpuinfo.pc"), encoding="utf-8") as stream:
        odd = {"expected": f"prefix={prefix}", "lines": stream.read().splitlines()}
    status, out, err = dollar
    record = {
        "libdir": libdir, "archive": archive, "declared": declared_version(row["source"]),
        "layouts": [read_layout(usr, libdir), read_layout(before, libdir),
                    read_layout(absolute, "lib64")],
        # The objects too lie under <libdir>, where another architecture's do not.
        "usr_objects": [os.path.relpath(path, usr) for path in files_under(usr, r".*\.o")],
        "usr_flags": [pkg_config(work, usr_pc_dir, "--cflags"),
                      pkg_config(work, usr_pc_dir, "--libs")],
        "paths": paths, "quoted": quoted, "odd": odd,
        "modversion": pkg_config(work, usr_pc_dir, "--modversion"), "newer_status": newer,
        "find_package": [{"asked": asked, "status": found[0],
                          "said": (found[1] + found[2]).splitlines()}
                         for asked, found in versions.items()],
        "found_dir": cache_value(os.path.join(work, "usr-downstream"), "zorv_cpuinfo_DIR"),
        "usr_package_dir": os.path.join(usr, libdir, "cmake", "zorv_cpuinfo"),
        "meanings": [read_meaning(work, pc_dir) for pc_dir in (
            usr_pc_dir, os.path.join(moved, libdir, "pkgconfig"), odd_pc_dir, quote_pc_dir)],
        "dollar": {"status": status, "said": (out + err).splitlines()}}
    # The controls within: the versions asked for that it must refuse, and
    # an install under a $, which it must warn of.
    judged(checks.pkg_config_file_fits, record, "", os.path.join(work, "record.json"),
           control=Within("find_package"))
    return (f"/usr ({libdir}): {record['usr_flags']}; moved, absolute, odd and under a ': right "
            "paths; valid, static as shared; a $ warned of")


# A flag given on Make's command line, where a plain CPPFLAGS += is ignored.
COMMAND_LINE_FLAG = "-DZORV_GIVEN_ON_MAKES_COMMAND_LINE"


def make_recipe_rebuilds_as_make_users_expect(row, work):
    """The Make recipe over a vendored copy of the module, with CPPFLAGS on
    Make's command line: built, made again with nothing changed, made after
    the copy's header changed, and asked what it would do (make -n)."""
    build = os.path.join(work, "build")
    projects = os.path.join(row["source"], "tests", "linking")
    for part in ("main", "platform"):
        shutil.copytree(os.path.join(row["source"], part), os.path.join(build, "cpuinfo", part))
    os.symlink(projects, os.path.join(build, "projects"))
    with open(os.path.join(build, "recipe.mk"), "w", encoding="utf-8") as stream:
        stream.write(read_recipe(row["source"], "make", "make"))
    tools = tools_for(row, "make", "")
    # The C++ compiler behind a script that logs each run, so that a check
    # run where Make does not print it ($(shell ...)) is seen too.
    with open(os.path.join(build, "logged-cxx"), "w", encoding="utf-8") as stream:
        stream.write(f'#!/bin/sh\nprintf "%s\\n" "$*" >>cxx.log\nexec {tools["CXX"]} "$@"\n')
    os.chmod(os.path.join(build, "logged-cxx"), 0o755)
    tools["CXX"] = "./logged-cxx"
    make = ["make", "-C", build, "-f", os.path.join(projects, "make_parent", "Makefile"),
            "FROM=recipe", "LINKAGE=shared", "PROJECTS_DIR=projects", "RECIPE=recipe.mk",
            f"CPPFLAGS={COMMAND_LINE_FLAG}"] + [
        f"{name}={tools[name]}"
        for name in ("CC", "CXX", "AR", "CFLAGS", "CXXFLAGS", "LDFLAGS", "SHARED_LDFLAGS")]
    runs = {}

    def run(name, *extra):
        logs[name] = step(*make, *extra)
        log = os.path.join(build, "cxx.log")
        runs[name] = []
        if os.path.exists(log):
            with open(log, encoding="utf-8") as stream:
                runs[name] = stream.read().splitlines()
            os.remove(log)

    logs = {}
    run("first")
    printed = printed_by(row, os.path.join(build, "program"), "zorv_c", "the Make-built program")
    run("unchanged")
    # The header changed after the object was made, whatever the file
    # system's time resolution: the object dated back, the header now.
    obj = os.path.join(build, "cpuinfo-objects", "main", "cpuinfo.o")
    earlier = os.stat(obj).st_mtime - 10
    os.utime(obj, (earlier, earlier))
    os.utime(os.path.join(build, "cpuinfo", "main", "cpuinfo.h"))
    run("header changed")
    run("dry run", "-n")

    def record(unchanged):
        return {"flag": COMMAND_LINE_FLAG, "printed": printed,
                "expected": printed_through(row, "zorv_c"),
                "runs": [{"name": name, "ran": runs[unchanged if name == "unchanged" else name],
                          "compiles": [line for line in logs[
                              unchanged if name == "unchanged" else name].splitlines()
                              if " -c " in line]} for name in checks.MAKE_RUNS]}
    # The control: the same reading of a run after the module's object was
    # removed, which must compile, taken for the run with nothing changed.
    os.remove(obj)
    run("object removed")
    judged(checks.make_rebuilds_as_it_should, record("unchanged"), control=Control(
        "make compiled with nothing changed", record("object removed"),
        "a run after the module's object was removed, as the unchanged one"))
    rebuilt = [line for line in logs["header changed"].splitlines() if " -c " in line]
    return (f"__assert13 decided once; the command line's CPPFLAGS kept; after the header "
            f"changed: {len(rebuilt)} compile(s)")
