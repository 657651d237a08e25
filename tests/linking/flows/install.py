"""Flows of the module installed, and found by a downstream CMake project as
the README says: each flow's steps, then its one check."""
import os
import shutil
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "lib"))
from flow import (Control, Within, archive_name, cache_value, cmake, configure,  # noqa: E402
                  digest, dynamic_names, expect, faulty_cache, faulty_copy,
                  files_under, judged, module_names,
                  needs_no_cxx_runtime, printed_by, printed_through, probe, read_text, step)
import built  # noqa: E402
import checks  # noqa: E402

NO_TESTS = ("-DZORV_CPUINFO_BUILD_TESTS=OFF", "-DZORV_CPUINFO_BUILD_EXAMPLES=OFF")
# The parents: KIND of a flow, its project, its package (and library).
PARENTS = {"static-parent": ("parent", "zorv", "OFF"), "shared-parent": ("parent", "zorv", "ON"),
           "c-static-parent": ("c_parent", "zorv_c", "OFF"),
           "c-shared-parent": ("c_parent", "zorv_c", "ON")}


def finding(row, work, *prefixes):
    """What makes a configure find the packages installed under those
    prefixes, whatever find-root modes a toolchain file sets (an SDK's sets
    them all, over the user's): the prefixes, and in a cross build each as a
    root path too, appended once the toolchain file has set its own."""
    options = ["-DCMAKE_PREFIX_PATH=" + ";".join(prefixes)]
    if row["cross"]:
        os.makedirs(work, exist_ok=True)
        include = os.path.join(work, "find-root-path.cmake")
        with open(include, "w", encoding="utf-8") as stream:
            stream.write("list(APPEND CMAKE_FIND_ROOT_PATH "
                         + " ".join(f"[==[{prefix}]==]" for prefix in prefixes) + ")\n")
        options.append("-DCMAKE_PROJECT_INCLUDE=" + include)
    return options


def expect_found_under(said, packages, prefixes, what):
    """Each package (a list, split at commas) was found in an install under
    one of those prefixes, the one just made, as the project said it. The
    control: the same reading of what the project said, each prefix in it
    made another beside it, which the verdict must reject."""
    elsewhere = said
    for prefix in prefixes:
        elsewhere = elsewhere.replace(prefix.rstrip("/") + "/", prefix.rstrip("/") + "-elsewhere/")
    judged(checks.found_under, {"packages": packages.split(","), "prefixes": list(prefixes),
                                "found": built.packages_found(said)}, what, control=Control(
        "not under", {"packages": packages.split(","), "prefixes": list(prefixes),
                      "found": built.packages_found(elsewhere)},
        "what it said, each prefix made another"))


def downstream(row, build, packages, *options, cache="row", prefixes=()):
    """The downstream project, configured with those packages and options
    (and what finds them under those prefixes, which it must find them in),
    built, and run: what it printed."""
    said = configure(row, os.path.join(row["source"], "tests", "linking", "downstream"), build,
                     f"-DPACKAGES={packages}", *options,
                     *(finding(row, build + "-find", *prefixes) if prefixes else ()), cache=cache)
    if prefixes:
        expect_found_under(said, packages, prefixes, f"the downstream in {build}")
    cmake(row, "--build", build)
    return printed_by(row, os.path.join(build, "downstream"),
                      "both" if "," in packages else packages, f"the downstream in {build}")


def installs_and_runs_downstream(row, work, kind, cxx_only="no"):
    """The module (kind module, the top level) or a parent library that
    takes it in (a C++ or C one, static or shared) builds and installs the
    way a user does; a downstream finds the package as the README says
    (CMAKE_PREFIX_PATH, in a cross build as a root path too), in the install
    just made, links it and runs. cxx_only: the cache names no C compiler."""
    build, prefix = os.path.join(work, "build"), os.path.join(work, "prefix")
    if kind == "module":
        project, package, options = row["source"], "zorv_cpuinfo", NO_TESTS
    else:
        directory, package, shared = PARENTS[kind]
        project = os.path.join(row["source"], "tests", "linking", directory)
        options = (f"-DZORV_CPUINFO_SOURCE_DIR={row['source']}", f"-DBUILD_SHARED_LIBS={shared}")
    cache = "cxx-only" if cxx_only == "yes" else "row"
    configure(row, project, build, *options, cache=cache)
    cmake(row, "--build", build)
    cmake(row, "--install", build, "--prefix", prefix)
    runs = {"downstream": downstream(row, os.path.join(work, "downstream"), package,
                                     cache=cache, prefixes=(prefix,))}
    # A C program whose project enables C++ as well, with the README's line.
    if kind == "c-static-parent":
        runs["downstream-with-cxx"] = downstream(row, os.path.join(work, "downstream-with-cxx"),
                                                 package, "-DZORV_DOWNSTREAM_CXX=ON",
                                                 prefixes=(prefix,))
    # A cross downstream whose root path names the prefix finds the package
    # through it alone: the project's own toolchain files keep the user's
    # root path (a toolchain file of the user's need not).
    if row["cross"] and row["own_toolchain"] and kind == "module":
        runs["downstream-root-path"] = downstream(row, os.path.join(work, "downstream-root-path"),
                                                  package, "-DCMAKE_FIND_ROOT_PATH=" + prefix)
    return check_installed(row, work, kind, cxx_only == "yes", build, prefix, package, runs)


def check_installed(row, work, kind, cxx_only, build, prefix, package, runs):
    # The module asked for no C compiler, so none was guessed for the
    # parent: CMake records each language it enabled.
    languages = [os.path.basename(path) for path in files_under(os.path.join(build, "CMakeFiles"))
                 if path.endswith("Compiler.cmake")] if cxx_only else None
    if kind in PARENTS:
        check_parent_install(row, work, kind, build, prefix)
    else:
        check_module_install(row, build, prefix)
    # What only the module's own install uses, its archive, is built by the
    # module's build alone; a parent's package names no target of the module's.
    # The control: the same reading of a copy of the build without the
    # module's archive, for the module; of a copy of a parent's install whose
    # package names the module, for a parent.
    archive = rf"(.*/)?lib{archive_name(build)}\.a"
    record = downstream_record(row, kind, languages, runs, package, build, prefix)
    if kind == "module":
        faulty = faulty_copy(build, "archive-removed")
        for path in files_under(faulty, archive):
            os.remove(path)
        control = Control("the module's install-only archive built: []",
                          downstream_record(row, kind, languages, runs, package, faulty, prefix),
                          "the archive removed from a copy of the build")
    else:
        faulty = faulty_copy(prefix, "names-the-module")
        with open(files_under(faulty, r".*\.cmake")[0], "a", encoding="utf-8") as stream:
            stream.write("# links zorv::cpuinfo\n")
        control = Control("names the module",
                          downstream_record(row, kind, languages, runs, package, build, faulty),
                          "a copy of the install whose package names the module")
    judged(checks.downstream_of_an_install, record, control=control)
    if kind.startswith("c-"):
        for name in runs:
            needs_no_cxx_runtime(row, os.path.join(work, name, "downstream"))
    return f"{kind}: installed, found and run: {runs}"


def downstream_record(row, kind, languages, runs, package, build, prefix):
    """What the downstreams printed, the module's archives the build holds,
    and the package files of the install under prefix."""
    return {"kind": kind, "languages": languages,
            "printed": [{"what": name, "printed": printed,
                         "expected": printed_through(row, package)}
                        for name, printed in runs.items()],
            "archives_built": files_under(build, rf"(.*/)?lib{archive_name(build)}\.a"),
            "package_files": [{"path": path, "text": read_text(path)}
                              for path in files_under(prefix, r".*\.cmake")]}


def check_parent_install(row, work, kind, build, prefix):
    """A static parent's installed archive holds the module's code (and the
    stand-in exactly where the platform lacks __assert13); a shared one
    exports its entry and nothing that the module's objects in its build
    define (but a sanitizer's instrumentation), and a C one needs no C++
    runtime; the install holds nothing of the module's; and the parent's
    cache holds none of the settings the module's own build makes for its
    suite: those the row's own cache holds and the module's, configured on
    its own without its tests, does not (a configure made for that alone),
    but CMake's own.
    The controls: the same reading of a copy of the install with the
    module's archive put in it, and of a copy of the parent's cache with one
    of the suite's settings put in it (one outside the module's prefix where
    there is one), which the verdict must each reject."""
    alone = os.path.join(work, "module-alone")
    configure(row, row["source"], alone, *NO_TESTS, "-DZORV_CPUINFO_BUILD_BENCHMARKS=OFF")
    own = built.cache_names(os.path.join(row["binary"], "CMakeCache.txt"))
    # CMake's own names are of the languages and tools a project enables,
    # which a parent enables for itself.
    suite = sorted(set(own) - set(built.cache_names(os.path.join(alone, "CMakeCache.txt")))
                   - {name for name in own if name.startswith(("CMAKE_", "_"))})
    read = {"kind": kind, "build": build, "suite": suite,
            "given": ["ZORV_CPUINFO_SOURCE_DIR", "BUILD_SHARED_LIBS"]}
    cache = os.path.join(build, "CMakeCache.txt")
    record = parent_install_record(row, work, prefix, cache, read)
    stray = faulty_copy(prefix, "stray")
    # The parent's own library, as the module's archive beside it.
    library = (record["archives"] + record["shared"])[0]
    shutil.copy(library, os.path.join(stray, os.path.relpath(os.path.dirname(library), prefix),
                                      "libzorv_cpuinfo.a"))
    leaked = os.path.join(work, "cache-control", "CMakeCache.txt")
    os.makedirs(os.path.dirname(leaked), exist_ok=True)
    shutil.copy(cache, leaked)
    setting = next((name for name in suite if not name.startswith("ZORV_")),
                   suite[0] if suite else "ZORV_TEST_NONE_READ")
    with open(leaked, "a", encoding="utf-8") as stream:
        stream.write(f"{setting}:STRING=put there by the control\n")
    judged(checks.parent_install_holds_the_module, record, kind, control=[
        Control("the parent's install holds the module's",
                parent_install_record(row, work, stray, cache, read),
                "the module's archive put in its install"),
        Control(f"the parent's cache holds the suite's settings ['{setting}']",
                parent_install_record(row, work, prefix, leaked, read),
                f"the suite's {setting} put in its cache")])
    if record["shared"] and kind.startswith("c-"):
        needs_no_cxx_runtime(row, record["shared"][0])


def parent_install_record(row, work, prefix, cache_file, read):
    """What the parent's install under prefix holds and what its cache
    (cache_file) names, as the verdict reads them; read: the kind, the
    build, the suite's settings and the names the parent was given."""
    kind, build = read["kind"], read["build"]
    library = PARENTS[kind][1]
    static = kind.endswith("static-parent")
    archives = files_under(prefix, rf"lib[^/]*/lib{library}\.a")
    shared = files_under(prefix, rf"lib[^/]*/lib{library}\.so")
    record = {"kind": kind, "library": library, "static": static, "stand_in": row["stand_in"],
              "sanitized": row["sanitized"], "archives": archives, "shared": shared,
              "installed": [os.path.relpath(path, prefix) for path in files_under(prefix)],
              "code": built.archive_code(row["nm"], archives[0]) if static and archives else [],
              "module_defines": [], "exported": [], "cache": built.cache_names(cache_file),
              "suite": read["suite"], "given": read["given"]}
    if not static and shared:
        objects = files_under(os.path.join(build, "cpuinfo", "CMakeFiles", "zorv_cpuinfo.dir"),
                              r".*\.o")
        record["module_defines"] = module_names(row, work, objects)[0]
        record["exported"] = dynamic_names(row, shared[0])[0]
    return record


def check_module_install(row, build, prefix):
    """Each part where the README says and nothing else, the header as
    main/cpuinfo.h stands, and nothing passed on but the include directory
    and the objects. The controls: the same reading of a copy of the install
    whose header was changed after it, and of one with an archive put where
    the install has none, which the verdict must each reject."""
    changed = faulty_copy(prefix, "header-changed")
    header = os.path.join(changed, "include", "zorv_cpuinfo", "main", "cpuinfo.h")
    with open(header, "a", encoding="utf-8") as stream:
        stream.write("/* changed after the install */\n")
    stray = faulty_copy(prefix, "stray")
    shutil.copy(os.path.join(stray, "lib", f"lib{archive_name(build)}.a"),
                os.path.join(stray, "lib", "libgtest.a"))
    judged(checks.module_install_as_the_readme, module_install_record(row, build, prefix),
           "the module's install", control=[
               Control("the installed header is not main/cpuinfo.h",
                       module_install_record(row, build, changed), "its header changed"),
               Control("holds lib/libgtest.a, which is none of its parts",
                       module_install_record(row, build, stray), "an archive put in it")])


def module_install_record(row, build, prefix):
    """What the module's install under prefix holds, as the verdict reads it."""
    package_dir = os.path.join(prefix, "lib", "cmake", "zorv_cpuinfo")
    # What the exported target carries: CMake's files of the export set.
    exported = files_under(package_dir, r"zorv_cpuinfoTargets[^/]*\.cmake")
    header = os.path.join(prefix, "include", "zorv_cpuinfo", "main", "cpuinfo.h")
    return {
        "installed": [os.path.relpath(path, prefix) for path in files_under(prefix)],
        "archive": archive_name(build),
        "header": [read_text(path) for path in (header, os.path.join(row["source"], "main",
                                                                     "cpuinfo.h"))
                   if os.path.exists(path)],
        "exported_files": exported,
        "passed_on": sorted({name for path in exported
                             for name in re.findall(r"INTERFACE_[A-Z_]+", read_text(path))})}


def finds_both_packages(row, work, module_prefix, parent_prefix):
    """A downstream that finds both the module's own package and a parent's,
    in either order, links both and runs: the parent's package names no
    target of the module's, so neither hides nor clashes with the other."""
    runs = {order: downstream(row, os.path.join(work, order), packages,
                              prefixes=(module_prefix, parent_prefix))
            for order, packages in (("module-first", "zorv_cpuinfo,zorv"),
                                    ("parent-first", "zorv,zorv_cpuinfo"))}
    return check_both_packages(row, runs)


def check_both_packages(row, runs):
    # Each downstream's print was judged as it ran (printed_by).
    return f"either order links both and runs: {runs}"


def skips_the_host_package(row, work, target_prefix):
    """A cross downstream whose search reaches a host prefix first skips the
    module's host package, which its version file refuses for its pointer
    size, finds the target's, links it and runs; the toolchain file keeps
    every find-root-path mode the user gives."""
    host_build, host_prefix = os.path.join(work, "host-build"), os.path.join(work, "host-prefix")
    # The host's own compiler and a build type, nothing of the cross row's.
    cmake(row, "-DCMAKE_BUILD_TYPE=Release", *NO_TESTS, "-S", row["source"], "-B", host_build,
          unset=("CC", "CXX"))
    cmake(row, "--build", host_build)
    cmake(row, "--install", host_build, "--prefix", host_prefix)
    build = os.path.join(work, "downstream")
    # The project's own toolchain files keep each mode the user gives: the
    # modes, and the prefixes, the host's first. A user's toolchain file
    # sets the modes as it likes: the prefixes as root paths too.
    if row["own_toolchain"]:
        options = [f"-DCMAKE_PREFIX_PATH={host_prefix};{target_prefix}"] + [
            f"-DCMAKE_FIND_ROOT_PATH_MODE_{mode}=BOTH"
            for mode in ("PROGRAM", "LIBRARY", "INCLUDE", "PACKAGE")]
    else:
        options = finding(row, build + "-find", host_prefix, target_prefix)
    said = configure(row, os.path.join(row["source"], "tests", "linking", "downstream"), build,
                     "-DPACKAGES=zorv_cpuinfo", *options)
    cmake(row, "--build", build)
    printed = printed_by(row, os.path.join(build, "downstream"), "zorv_cpuinfo",
                         "the downstream offered the host's package first")
    return check_host_package_skipped(row, host_build, host_prefix, target_prefix, build, said,
                                      printed)


def check_host_package_skipped(row, host_build, host_prefix, target_prefix, build, said,
                               printed):
    host_package = os.path.join(host_prefix, "lib", "cmake", "zorv_cpuinfo")
    host = built_for(host_prefix) if os.path.isdir(host_package) else None
    found = built.packages_found(said)

    def record(said):
        return {"printed": {"what": "the downstream", "printed": printed,
                            "expected": printed_through(row, "zorv_cpuinfo")},
                "host": host, "target_prefix": target_prefix, "found": built.packages_found(said),
                "own_toolchain": row["own_toolchain"], "said": said.splitlines()}
    # The control: the same reading of what configure would say had it taken
    # the host's package, which the verdict must reject.
    judged(checks.host_package_skipped, record(said), control=Control(
        f"found in {host_prefix}", record(said.replace(target_prefix, host_prefix)),
        "what configure said, the host's package found"))
    return f"host package ({host}) skipped, found {found}: {printed}"


def built_for(prefix):
    """What the module's package under prefix records of the target it was
    built for, as its version file holds it against the finding build's."""
    package = os.path.join(prefix, "lib", "cmake", "zorv_cpuinfo")
    facts = {}
    for name, file_name, pattern in (
            ("processor", "Version", r'^set\(_zorv_cpuinfo_built_processor "([^"]*)"\)'),
            ("float ABI", "Version", r'^set\(_zorv_cpuinfo_built_float_abi "([^"]*)"\)'),
            ("pointer size", "VersionBasic", r'^if\(NOT CMAKE_SIZEOF_VOID_P STREQUAL "(\d+)"\)')):
        with open(os.path.join(package, f"zorv_cpuinfoConfig{file_name}.cmake"),
                  encoding="utf-8") as stream:
            match = re.search(pattern, stream.read(), re.M)
        facts[name] = match.group(1) if match else None
    return facts


# A user of the shared prefix: its build type, its mapping, the objects it
# must link.
USERS = (("RelWithDebInfo", "", "Release"), ("MinSizeRel", "", "Release"), ("None", "", "Release"),
         ("", "", "Release"), ("Release", "", "Release"), ("Debug", "", "Debug"),
         ("RelWithDebInfo", "Debug", "Debug"))


def debug_and_release_share_a_prefix(row, work):
    """The module built Debug and Release and installed into one prefix, in
    either order and within a second: both archives stay, and pkg-config
    users get the Release one; a CMake user links the Release objects in any
    optimised build type the install lacks, or none, its Debug build the Debug
    ones, and a mapping of its own (CMAKE_MAP_IMPORTED_CONFIG_<CONFIG>) wins."""
    for configuration in ("Debug", "Release"):
        build = os.path.join(work, configuration)
        configure(row, row["source"], build, f"-DCMAKE_BUILD_TYPE={configuration}", *NO_TESTS,
                  cache="compilers")
        cmake(row, "--build", build)
    prefixes, linked = {}, {}
    for order in (("Debug", "Release"), ("Release", "Debug")):
        name = "-then-".join(order)
        prefixes[name] = os.path.join(work, name)
        for configuration in order:
            cmake(row, "--install", os.path.join(work, configuration), "--prefix", prefixes[name])
        for user in USERS:
            build_type, mapping, _ = user
            build = os.path.join(work, f"{name}-user-{build_type}-{mapping}")
            objects = os.path.join(build, "objects.txt")
            mapped = ([f"-DCMAKE_MAP_IMPORTED_CONFIG_{build_type.upper()}={mapping}"]
                      if mapping else [])
            configure(row, os.path.join(row["source"], "tests", "linking", "downstream"), build,
                      f"-DCMAKE_BUILD_TYPE={build_type}", *mapped, "-DPACKAGES=zorv_cpuinfo",
                      f"-DCMAKE_PREFIX_PATH={prefixes[name]}",
                      f"-DZORV_DOWNSTREAM_OBJECTS_FILE={objects}", cache="compilers")
            with open(objects, encoding="utf-8") as stream:
                linked[name, user] = stream.read().splitlines()
    # A Debug install over a .pc of its own archive replaces it (a stale
    # line added shows whether it did); over the Release one's, it keeps it.
    libdir = cache_value(os.path.join(work, "Debug"), "CMAKE_INSTALL_LIBDIR")
    again = os.path.join(work, "Debug-again")
    cmake(row, "--install", os.path.join(work, "Debug"), "--prefix", again)
    pc_files = {name: os.path.join(prefix, libdir, "pkgconfig", "zorv_cpuinfo.pc")
                for name, prefix in [("Debug-again", again), *prefixes.items()]}
    for pc_file in pc_files.values():
        with open(pc_file, "a", encoding="utf-8") as stream:
            stream.write(f"{STALE}\n")
    for prefix in [again, *prefixes.values()]:
        cmake(row, "--install", os.path.join(work, "Debug"), "--prefix", prefix)
    stale = []
    for name, pc_file in pc_files.items():
        stale.append({"prefix": name, "kept": STALE in read_text(pc_file)})
    return check_debug_and_release(row, work, prefixes, linked, stale)


STALE = "# a line no install writes"


def check_debug_and_release(row, work, prefixes, linked, stale):
    """Both archives as their builds made them, pkg-config's Release one, and
    each user's objects. The control: the same reading of copies of the
    prefixes in which the Release archive overwrote the Debug one, which the
    verdict must reject."""
    libdir = cache_value(os.path.join(work, "Release"), "CMAKE_INSTALL_LIBDIR")
    record = shared_prefix_record(work, prefixes, linked, stale, libdir)
    overwritten = {}
    for name, prefix in prefixes.items():
        overwritten[name] = faulty_copy(prefix, "overwritten")
        shutil.copy(os.path.join(overwritten[name], libdir, "libzorv_cpuinfo.a"),
                    os.path.join(overwritten[name], libdir, "libzorv_cpuinfo_debug.a"))
    judged(checks.debug_and_release_share, record, "", os.path.join(work, "record.json"),
           control=Control("libzorv_cpuinfo_debug.a is not the archive its build made",
                           shared_prefix_record(work, overwritten, linked, stale, libdir),
                           "the Release archive over the Debug one"))
    return ("Debug and Release in one prefix, either order: both archives kept, pkg-config gives "
            "Release's, CMake users the optimised objects unless Debug or mapped")


def shared_prefix_record(work, prefixes, linked, stale, libdir):
    """What the prefixes hold of each build's archive, what pkg-config gives
    from each, and which objects each user linked from it."""
    made = {"libzorv_cpuinfo_debug.a": os.path.join(work, "Debug", "libzorv_cpuinfo_debug.a"),
            "libzorv_cpuinfo.a": os.path.join(work, "Release", "libzorv_cpuinfo.a")}
    record = {"stale": stale, "archives": [], "pkg_config": [], "users": []}
    for name, prefix in prefixes.items():
        for archive, path in made.items():
            record["archives"].append({"prefix": name, "archive": archive,
                                       "installed": digest(os.path.join(prefix, libdir, archive)),
                                       "made": digest(path)})
        record["pkg_config"].append({"prefix": name, "libs": step(
            "pkg-config", "--libs-only-l", "zorv_cpuinfo", unset=("PKG_CONFIG_PATH",),
            env={"PKG_CONFIG_LIBDIR": os.path.join(prefix, libdir, "pkgconfig")}).strip()})
        for build_type, mapping, expected in USERS:
            taken = {match.group(1) for match in
                     (re.search(r"/objects-([A-Za-z]+)/", path)
                      for path in linked[name, (build_type, mapping, expected)]
                      if path.startswith(prefix + "/")) if match}
            record["users"].append({"prefix": name, "build_type": build_type, "mapping": mapping,
                                    "expected": expected, "taken": sorted(taken)})
    return record


def builds_optimised_unless_told_otherwise(row, work):
    """Built on its own with no build type, the module is built optimised:
    its source is compiled with the command of a Release build (as the build
    records it; objects are not compared, as link-time-optimised ones differ
    from build to build). A build type the user gives, on the command line
    (even empty) or in the environment, wins; a parent's build type, a
    multi-config parent's default configuration among them, is the parent's;
    configurations without Release build."""
    commands = {}
    for name, options, env in (("unset", (), None),
                               ("release", ("-DCMAKE_BUILD_TYPE=Release",), None),
                               ("empty", ("-DCMAKE_BUILD_TYPE=",), None),
                               ("debug-from-environment", (), {"CMAKE_BUILD_TYPE": "Debug"})):
        build = os.path.join(work, name)
        configure(row, row["source"], build, *options, *NO_TESTS,
                  "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON",
                  cache="compilers", env=env, unset=("CMAKE_BUILD_TYPE",))
        cmake(row, "--build", build)
        command = built.source_command(os.path.join(build, "compile_commands.json"),
                                       os.path.join(row["source"], "main", "cpuinfo.cpp"))
        commands[name] = (cache_value(build, "CMAKE_BUILD_TYPE"), command.replace(build, "<build>"))
    # A multi-config generator, no configuration named: the README's
    # commands build and install Release.
    multi = os.path.join(work, "multi-config")
    configure(row, row["source"], os.path.join(multi, "build"), "-G", "Ninja Multi-Config",
              *NO_TESTS,
              cache="compilers", unset=("CMAKE_BUILD_TYPE", "CMAKE_CONFIG_TYPE"))
    cmake(row, "--build", os.path.join(multi, "build"))
    cmake(row, "--install", os.path.join(multi, "build"), "--prefix", os.path.join(multi, "prefix"))
    parent = os.path.join(row["source"], "tests", "linking", "parent")
    module = f"-DZORV_CPUINFO_SOURCE_DIR={row['source']}"
    configure(row, parent, os.path.join(work, "parent"), module, cache="compilers",
              unset=("CMAKE_BUILD_TYPE",))
    # The cache as the toolchain file and the cache given leave it, before
    # any module runs: a project of nothing, configured as the parent is.
    baseline = os.path.join(work, "baseline")
    os.makedirs(os.path.join(baseline, "source"), exist_ok=True)
    with open(os.path.join(baseline, "source", "CMakeLists.txt"), "w", encoding="utf-8") as out:
        out.write("cmake_minimum_required(VERSION 3.14)\nproject(baseline LANGUAGES C CXX)\n")
    configure(row, os.path.join(baseline, "source"), os.path.join(baseline, "build"),
              cache="compilers", unset=("CMAKE_BUILD_TYPE",))
    multi_parent = os.path.join(work, "multi-config-parent")
    configure(row, parent, multi_parent, "-G", "Ninja Multi-Config", module, cache="compilers")
    cmake(row, "--build", multi_parent)
    no_release = os.path.join(work, "no-release")
    configure(row, row["source"], no_release, "-G", "Ninja Multi-Config",
              "-DCMAKE_CONFIGURATION_TYPES=Debug", *NO_TESTS, cache="compilers")
    cmake(row, "--build", no_release)
    return check_default_build_type(row, work, commands, multi, multi_parent)


def installed_objects(multi, prefix):
    """Each object a multi-config build installed under prefix, and the
    digests of its Release build's objects of that name."""
    objects_dir = os.path.join(multi, "build", "CMakeFiles", "zorv_cpuinfo.dir", "Release")
    return [{"name": os.path.basename(path), "digest": digest(path),
             "release": [digest(made) for made in files_under(
                 objects_dir, rf"(.*/)?{re.escape(os.path.basename(path))}")]}
            for path in files_under(prefix, r".*\.o")]


def unoptimised_object(row, build, work):
    """The module's source compiled by hand with that build's own command
    (its compile commands) and -O0 given last, into work: an unoptimised
    object whatever the toolchain makes of a configuration's flags (one may
    clear Debug's and optimise every one)."""
    entry = built.source_entry(os.path.join(build, "compile_commands.json"),
                               os.path.join(row["source"], "main", "cpuinfo.cpp"))
    made = os.path.join(work, "unoptimised", "cpuinfo.cpp.o")
    os.makedirs(os.path.dirname(made), exist_ok=True)
    step(*built.compile_words(entry), "-O0", "-o", made, cwd=entry["directory"])
    return made


def check_default_build_type(row, work, commands, multi, multi_parent):
    """The control: the same reading of a copy of the multi-config install
    whose object is one compiled at -O0 by hand (unoptimised_object), which
    the verdict must reject."""
    parent_objects = os.path.join(multi_parent, "cpuinfo", "CMakeFiles", "zorv_cpuinfo.dir")
    record = {
        "builds": [{"name": name, "build_type": build_type, "command": command}
                   for name, (build_type, command) in commands.items()],
        "multi_installed": installed_objects(multi, os.path.join(multi, "prefix")),
        "parent_type": cache_value(os.path.join(work, "parent"), "CMAKE_BUILD_TYPE"),
        "toolchain_type": cache_value(os.path.join(work, "baseline", "build"), "CMAKE_BUILD_TYPE"),
        # Asked for no configuration, a multi-config parent builds its first, Debug.
        "multi_parent": {"default": cache_value(multi_parent, "CMAKE_DEFAULT_BUILD_TYPE"),
                         "debug": files_under(parent_objects, r"Debug/.*\.o"),
                         "release": files_under(parent_objects, r"Release/.*\.o")}}
    unoptimised = faulty_copy(os.path.join(multi, "prefix"), "unoptimised")
    made = unoptimised_object(row, os.path.join(work, "release"), work)
    for path in files_under(unoptimised, r"(.*/)?main/cpuinfo\.cpp\.o"):
        shutil.copy(made, path)
    judged(checks.built_optimised_unless_told, record, "", os.path.join(work, "record.json"),
           control=Control("cpuinfo.cpp.o is not the one Release object of its name",
                           dict(record, multi_installed=installed_objects(multi, unoptimised)),
                           "an object compiled at -O0, given last, in a copy of the install"))
    return (f"optimised by default, as Release ({commands['unset'][1]}); the user's choice and the "
            "parent's stand, a multi-config parent's default too, and configurations without "
            "Release build")


def check_for_assert13_links_a_program(row, work):
    """The configure-time decision on __assert13 links a real program
    whatever CMAKE_TRY_COMPILE_TARGET_TYPE says: configured with the
    archive-only type, a shared parent (linked with -z defs) still builds, the
    decision matches the row's, configure says which routine the module uses,
    and what CMake logs of it is what the README says."""
    said = configure(row, os.path.join(row["source"], "tests", "linking", "parent"), work,
                     "-DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY", "-DBUILD_SHARED_LIBS=ON",
                     f"-DZORV_CPUINFO_SOURCE_DIR={row['source']}")
    cmake(row, "--build", work)
    return check_try_compile_type(row, work, said)


def check_try_compile_type(row, work, said):
    # 3.26 and later record the link, with its result, as they do every
    # check's; before, only CMakeOutput.log is written for a configure
    # without errors, and CMakeError.log, where one is, says nothing of it.
    logs = os.path.join(work, "CMakeFiles")
    log = os.path.join(logs, "CMakeConfigureLog.yaml")
    decided = None
    if os.path.exists(log):
        decided = [event["buildResult"] for event in built.configure_log_events(log)
                   if event.get("kind", "").startswith("try_compile-")
                   and event.get("buildResult", {}).get("variable") == "ZORV_HAVE_ASSERT13"]
    errors = os.path.join(logs, "CMakeError.log")
    decision = cache_value(work, "ZORV_HAVE_ASSERT13")

    def record(build):
        return {"decision": cache_value(build, "ZORV_HAVE_ASSERT13"), "stand_in": row["stand_in"],
                "said": said.splitlines(), "cmake_version": row["cmake_version"],
                "decided": decided,
                "output_log": os.path.exists(os.path.join(logs, "CMakeOutput.log")),
                "error_lines": [line for line in read_text(errors).splitlines()
                                if re.search("ASSERT13|assert13", line)]
                if os.path.exists(errors) else []}
    # The control: the same reading of a copy of the cache holding the other
    # decision, which the verdict must reject.
    found = (decision or "").upper()
    other = "1" if found in checks.CMAKE_FALSE or found.endswith("-NOTFOUND") else "0"
    judged(checks.decided_on_assert13, record(work), control=Control(
        "__assert13 found:", record(faulty_cache(work, work + "-other-decision",
                                                 "ZORV_HAVE_ASSERT13", other)),
        "the cache made to hold the other decision"))
    logged = (f"the link in CMakeConfigureLog.yaml, exit code {decided[0].get('exitCode')}"
              if decided else "nothing, as CMake before 3.26 logs no plain try_compile")
    return (f"__assert13 found: '{decision}', as in this build; logged: {logged}; the shared "
            "parent links")


def forcing_toolchain(row, work):
    """A toolchain file of an SDK's kind: the row's own, then the compilers'
    flags forced into the cache from the environment, over any given."""
    path = os.path.join(work, "forcing-toolchain.cmake")
    os.makedirs(work, exist_ok=True)
    text = f"include([==[{row['toolchain']}]==])\n" if row["toolchain"] else ""
    text += ('set(CMAKE_C_FLAGS "$ENV{CFLAGS}" CACHE STRING "" FORCE)\n'
             'set(CMAKE_CXX_FLAGS "$ENV{CXXFLAGS}" CACHE STRING "" FORCE)\n')
    with open(path, "w", encoding="utf-8") as stream:
        stream.write(text)
    return path


def export_recipe_exports_both_operations(row, work):
    """The README's ways to export the operations from a library that links
    the installed module: ZORV_CPUINFO_EXPORT_SYMBOLS, on its own and under a
    toolchain file that forces the flags from the environment; and an empty
    ZORV_INTERNAL in CMAKE_CXX_FLAGS, with the callers given the same, which
    such a toolchain file drops, as its control shows. The module built by
    default, the same callers export none, as the linker keeps the narrower
    visibility (checks.EXPORT_BUILDS)."""
    definition = f"-DCMAKE_CXX_FLAGS={row['cxx_flags']} -DZORV_INTERNAL="
    forced = {"CFLAGS": row["c_flags"], "CXXFLAGS": row["cxx_flags"]}
    toolchain = "-DCMAKE_TOOLCHAIN_FILE=" + forcing_toolchain(row, work)
    builds = {"default": ((), None, False), "option": (("-DZORV_CPUINFO_EXPORT_SYMBOLS=ON",), None, False),
              "option-under-forced-flags": ((toolchain, definition, "-DZORV_CPUINFO_EXPORT_SYMBOLS=ON"),
                                            forced, False),
              "definition": ((definition,), {"CXXFLAGS": f"{row['cxx_flags']} -DZORV_INTERNAL="},
                             True),
              "definition-under-forced-flags": ((toolchain, definition), forced, True)}
    libraries = {}
    for name, (options, env, callers_told) in builds.items():
        build, prefix = os.path.join(work, name, "build"), os.path.join(work, name, "prefix")
        configure(row, row["source"], build, *NO_TESTS, *options, env=env)
        cmake(row, "--build", build)
        cmake(row, "--install", build, "--prefix", prefix)
        exporter = os.path.join(work, name, "exporter")
        said = configure(row, os.path.join(row["source"], "tests", "linking", "exporter"),
                  exporter, *finding(row, exporter + "-find", prefix),
                  f"-DZORV_EXPORTER_EXPORTS={'ON' if callers_told else 'OFF'}",
                  "-DZORV_EXPORTER_SOURCE=" + os.path.join(row["source"], "tests", "module",
                                                           "fixtures", "boundary_entry.c"))
        expect_found_under(said, "zorv_cpuinfo", (prefix,), f"the exporter of {name}")
        cmake(row, "--build", exporter)
        libraries[name] = os.path.join(exporter, "libzorv_exporter.so")
    return check_export_recipe(row, libraries)


def check_export_recipe(row, libraries):
    record = {"entry": "zorv_boundary_entry",
              "exported": [{"build": name, "names": dynamic_names(row, library)[0]}
                           for name, library in libraries.items()]}
    # The control within: the definition under a toolchain file that drops
    # it, a build of its own, which must export none.
    judged(checks.exports_as_built, record, control=Within("exported"))
    return ("exported: " + "; ".join(f"{name} {'both' if exports else 'none'}"
                                     for name, exports in checks.EXPORT_BUILDS.items()))


# The switches each configure of one build directory is given, in turn, and
# whether the module's tests are then built, as CTest's convention and the
# module's own setting have it: the last configure's BUILD_TESTING counts,
# unless the module's own setting was given, on that configure or before.
TEST_SWITCHES = {
    "ctest-off": ((("-DBUILD_TESTING=OFF",),), False),
    "ctest-off-ours-on": ((("-DBUILD_TESTING=OFF", "-DZORV_CPUINFO_BUILD_TESTS=ON"),), True),
    "ctest-on-ours-off": ((("-DBUILD_TESTING=ON", "-DZORV_CPUINFO_BUILD_TESTS=OFF"),), False),
    "default-then-ctest-off": (((), ("-DBUILD_TESTING=OFF",)), False),
    "ctest-off-then-on": ((("-DBUILD_TESTING=OFF",), ("-DBUILD_TESTING=ON",)), True),
    "ours-on-then-ctest-off": ((("-DZORV_CPUINFO_BUILD_TESTS=ON",), ("-DBUILD_TESTING=OFF",)),
                               True),
}


def tests_follow_the_ctest_switch(row, work):
    """The module on its own, configured with CTest's BUILD_TESTING (as
    packagers pass it for nocheck) and with the module's own setting beside
    it, once or twice in one build directory: what ctest then lists, and
    what the configures said."""
    seen = []
    for name, (configures, _) in TEST_SWITCHES.items():
        build = os.path.join(work, name)
        errors = []
        for switches in configures:
            status, out, configure_err = probe(row["cmake"], "-C", row["caches"]["row"],
                                               *switches, "-DZORV_CPUINFO_BUILD_EXAMPLES=OFF",
                                               "-S", row["source"], "-B", build)
            expect(status == 0, f"{name}: configure {' '.join(switches)} failed ({status}):\n"
                                f"{out}{configure_err}")
            errors += configure_err.splitlines()
        seen.append({"name": name, "listed": tests_listed(row, name, build), "errors": errors})
    # The control: the same reading, each case's count read from a build of
    # a case that builds the tests where it does not, and the other way.
    builds = {name: built_tests for name, (_, built_tests) in TEST_SWITCHES.items()}
    other = {flag: next(name for name, built_tests in builds.items() if built_tests != flag)
             for flag in (False, True)}
    swapped = [dict(found, listed=tests_listed(row, found["name"], os.path.join(
        work, other[builds[found["name"]]]))) for found in seen]
    judged(checks.test_switches_followed, {"cases": switch_cases(), "seen": seen},
           control=Control("ctest lists", {"cases": switch_cases(), "seen": swapped},
                           "each count read from a build of the other kind"))
    return "tests listed: " + ", ".join(f"{found['name']} {found['listed']}" for found in seen)


def tests_listed(row, name, build):
    """How many tests ctest lists in build."""
    listing = step(row["ctest"], "-N", cwd=build)
    listed = re.search(r"^Total Tests: (\d+)$", listing, re.M)
    expect(listed, f"{name}: ctest -N says no total:\n{listing}")
    return int(listed.group(1))


def switch_cases():
    """TEST_SWITCHES as the verdict reads them."""
    return [{"name": name, "given": " then ".join(" ".join(switches) or "nothing"
                                                  for switches in configures),
             "built_tests": built_tests}
            for name, (configures, built_tests) in TEST_SWITCHES.items()]


# How a static parent that finds the installed module links it: plainly, or
# with the line the module's package gives it.
PLAIN_LINK = "zorv::cpuinfo"
TOLD_LINK = "$<BUILD_INTERFACE:zorv::cpuinfo>"


def found_module_parent_is_told_how_to_export(row, work, module_prefix):
    """A static library that finds the installed module, links it plainly
    and installs its export is told at configure the line to write; its
    package then names zorv::cpuinfo, and its users fail to find it. With
    the line it is told nothing, and its users build and run."""
    project = os.path.join(row["source"], "tests", "linking", "installed_parent")
    said, users = {}, {}
    for name, link in (("plain", PLAIN_LINK), ("told", TOLD_LINK)):
        build, prefix = os.path.join(work, name, "build"), os.path.join(work, name, "prefix")
        status, out, err = probe(row["cmake"], "-C", row["caches"]["row"],
                                 *finding(row, build + "-find", module_prefix),
                                 f"-DZORV_CPUINFO_SOURCE_DIR={row['source']}",
                                 f"-DZORV_MODULE_LINK={link}", "-S", project, "-B", build)
        expect(status == 0, f"{name}: the parent does not configure ({status}):\n{out}{err}")
        expect_found_under(out, "zorv_cpuinfo", (module_prefix,), f"the {name} parent")
        said[name] = err
        cmake(row, "--build", build)
        cmake(row, "--install", build, "--prefix", prefix)
        downstream_build = os.path.join(work, name, "downstream")
        users[name] = probe(row["cmake"], "-C", row["caches"]["row"],
                            *finding(row, downstream_build + "-find", prefix),
                            "-DPACKAGES=zorv", "-S",
                            os.path.join(row["source"], "tests", "linking", "downstream"),
                            "-B", downstream_build)
        if users[name][0] == 0:
            cmake(row, "--build", downstream_build)
            users[name] += (printed_by(row, os.path.join(downstream_build, "downstream"), "zorv",
                                       f"the {name} parent's user"),)
    plain_users, told_users = users["plain"], users["told"]
    # The control within: the parent built with the line it is told, which
    # must be told nothing, and whose users build.
    judged(checks.told_how_to_export, control=Within("told"), record={
        "line": f"target_link_libraries(zorv PRIVATE {TOLD_LINK})",
        "plain": said["plain"].splitlines(), "told": said["told"].splitlines(),
        "plain_users": {"status": plain_users[0], "errors": plain_users[2].splitlines()},
        "told_users": {"status": told_users[0], "printed": told_users[3] if told_users[0] == 0
                       else told_users[2], "expected": printed_through(row, "zorv")}})
    return f"told 'target_link_libraries(zorv PRIVATE {TOLD_LINK})'; with it, its users build " \
           "and run"


# The copies of an install the version file is handed, and what each
# records otherwise than the install: nothing, or another of that.
TARGET_CASES = {"as-installed": None, "another-processor": "processor",
                "another-float-abi": "float_abi"}


def version_file_refuses_another_target(row, work, module_prefix):
    """The installed module's version file holds what the module was built
    for against what the finding build builds: a copy of the install as it
    stands is found, and copies that record another processor or another
    float ABI are refused, with the reason in the version CMake shows."""
    facts = built_for(module_prefix)
    other = {"processor": "aarch64" if facts["processor"] != "aarch64" else "x86_64",
             "float_abi": "soft" if facts["float ABI"] == "hard" else "hard"}
    cases = []
    for name, change in TARGET_CASES.items():
        prefix = os.path.join(work, name, "prefix")
        shutil.copytree(module_prefix, prefix, symlinks=True)
        if change:
            version = os.path.join(prefix, "lib", "cmake", "zorv_cpuinfo",
                                   "zorv_cpuinfoConfigVersion.cmake")
            with open(version, encoding="utf-8") as stream:
                text = stream.read()
            text, count = re.subn(rf'set\(_zorv_cpuinfo_built_{change} "[^"]*"\)',
                                  f'set(_zorv_cpuinfo_built_{change} "{other[change]}")', text)
            expect(count == 1, f"{version} records no built {change}")
            with open(version, "w", encoding="utf-8") as stream:
                stream.write(text)
        build = os.path.join(work, name, "build")
        status, out, err = probe(row["cmake"], "-C", row["caches"]["row"],
                                 *finding(row, build + "-find", prefix), "-DPACKAGES=zorv_cpuinfo",
                                 "-S", os.path.join(row["source"], "tests", "linking", "downstream"),
                                 "-B", build)
        cases.append({"name": name, "change": change, "status": status,
                      "said": (out + err).splitlines(), "found": built.packages_found(out),
                      "prefix": prefix})
    # The controls within: the copies recording another target, refused.
    judged(checks.refuses_another_target, {"cases": cases, "other": other,
                                           "expected": list(TARGET_CASES)},
           control=Within("cases"))
    return f"built for {facts}: found; another processor and another float ABI refused, saying why"


def installed_module_through_interface_is_told(row, work, module_prefix):
    """A static library that reaches the installed module only through an
    INTERFACE library of its project, whose objects it would then miss, is
    stopped at configure with the line to write; with that line it
    configures and builds."""
    project = os.path.join(row["source"], "tests", "linking", "installed_parent")
    said = {}
    for name, link in (("through", ""), ("told", TOLD_LINK)):
        build = os.path.join(work, name)
        status, out, err = probe(row["cmake"], "-C", row["caches"]["row"],
                                 *finding(row, build + "-find", module_prefix),
                                 f"-DZORV_CPUINFO_SOURCE_DIR={row['source']}",
                                 f"-DZORV_MODULE_LINK={link}", "-DZORV_THROUGH_INTERFACE=ON",
                                 "-S", project, "-B", build)
        if status == 0:
            expect_found_under(out, "zorv_cpuinfo", (module_prefix,), f"the {name} library")
            cmake(row, "--build", build)
        said[name] = {"status": status, "errors": err.splitlines()}
    line = f"target_link_libraries(zorv PRIVATE {TOLD_LINK})"
    # The control within: the library given the line, which must configure.
    judged(checks.through_interface_told, {"line": line, **said}, control=Within("told"))
    return f"told '{line}', and with it configures and builds"


def sub_build_keeps_the_emulator(row, work):
    """A cross build's sub-build is given the row's emulator, whatever chose
    it (the user, or the module): the module configured with the row's cache
    records it as given, rather than choosing one of its own."""
    build = os.path.join(work, "build")
    configure(row, row["source"], build, "-DZORV_CPUINFO_BUILD_TESTS=OFF")
    def record(build):
        recorded = cache_value(build, "CMAKE_CROSSCOMPILING_EMULATOR")
        return {"emulator": row["emulator"], "recorded": recorded.split(";") if recorded else []}
    # The control: the same reading of a copy of the cache that records
    # another emulator, which the verdict must reject.
    judged(checks.sub_build_keeps_the_emulator, record(build), control=Control(
        "the sub-build was given the emulator", record(faulty_cache(
            build, build + "-other-emulator", "CMAKE_CROSSCOMPILING_EMULATOR", "/bin/false")),
        "the cache made to record another emulator"))
    return f"the sub-build runs under {cache_value(build, 'CMAKE_CROSSCOMPILING_EMULATOR')}"
