"""Flows of the module built as a distribution builds it: a Debian binary
package, from a packaging written here into a copy of the checkout (the
repository ships none), built by dpkg-buildpackage and debhelper with the
module's tests on, as a packager's build runs them."""
import os
import re
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "lib"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "rows"))
from flow import (blhc_reads, check_blhc, declared_version, expect,  # noqa: E402
                  expect_installed_parts, files_under, probe, read_recipe, step)
import built  # noqa: E402
import matrix  # noqa: E402  (what the tests need: the package's build dependencies)

PACKAGE = "libzorv-cpuinfo-dev"
MAINTAINER = "zorv cpuinfo suite <cpuinfo@zorv.invalid>"
# The maintainer options each package is built with, as Debian's own
# packages opt into them.
BUILDS = {"hardened": "hardening=+all", "hardened-lto": "hardening=+all optimize=+lto"}


def debian_files(row):
    """The packaging: debhelper with CMake, the README's strip line after
    dh_strip, and the tests' packages as build dependencies."""
    version = declared_version(row["source"])
    depends = ", ".join(["debhelper-compat (= 13)"] + sorted(set(matrix.TEST_PACKAGES)))
    strip = read_recipe(row["source"], "debian-strip", "make")
    return {
        "control": f"""Source: zorv-cpuinfo
Section: libdevel
Priority: optional
Maintainer: {MAINTAINER}
Build-Depends: {depends}
Standards-Version: 4.6.2
Rules-Requires-Root: no

Package: {PACKAGE}
Architecture: any
Multi-Arch: same
Depends: ${{misc:Depends}}
Description: processor information module of the zorv library
 The module's header, objects and archive, with its CMake package and its
 pkg-config file.
""",
        "rules": f"#!/usr/bin/make -f\n%:\n\tdh $@ --buildsystem=cmake\n\n{strip}",
        "changelog": f"""zorv-cpuinfo ({version}) unstable; urgency=medium

  * Built by the module's own suite.

 -- {MAINTAINER}  Fri, 25 Dec 2026 00:00:00 +0000
""",
        "copyright": "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
                     "Upstream-Name: zorv-cpuinfo\n\nFiles: *\nCopyright: the zorv authors\n"
                     "License: the zorv library's\n",
        "source/format": "3.0 (native)\n",
    }


def package_builds_and_tests(row, work):
    """The module packaged from a copy of the checkout, once for each set of
    maintainer options: dpkg-buildpackage -b, tests on (dh_auto_test), every
    core; what it logged, the package it made, and blhc --all on the log."""
    made = {}
    for name, options in BUILDS.items():
        source = os.path.join(work, name, "zorv-cpuinfo")
        shutil.copytree(row["source"], source,
                        ignore=lambda directory, names: {"build", ".git"} & set(names)
                        if directory == row["source"] else set())
        for path, text in debian_files(row).items():
            os.makedirs(os.path.dirname(os.path.join(source, "debian", path)), exist_ok=True)
            with open(os.path.join(source, "debian", path), "w", encoding="utf-8") as stream:
                stream.write(text)
        os.chmod(os.path.join(source, "debian", "rules"), 0o755)
        environment = {"DEB_BUILD_MAINT_OPTIONS": options,
                       "DEB_BUILD_OPTIONS": f"parallel={os.cpu_count() or 1}"}
        status, log, _ = probe("dpkg-buildpackage", "-b", "-us", "-uc", cwd=source,
                               env=environment, merged=True)
        with open(os.path.join(work, name, "build.log"), "w", encoding="utf-8") as stream:
            stream.write(log)
        expect(status == 0, f"{name}: dpkg-buildpackage failed ({status}); its log: "
                            f"{os.path.join(work, name, 'build.log')}\n{log[-4000:]}")
        debs = files_under(os.path.join(work, name), rf"{PACKAGE}_[^/]*\.deb")
        expect(len(debs) == 1, f"{name}: not one {PACKAGE} package: {files_under(work)}")
        unpacked = os.path.join(work, name, "unpacked")
        step("dpkg-deb", "-x", debs[0], unpacked)
        made[name] = {"log": log, "unpacked": unpacked,
                      "example": files_under(source, r"obj-[^/]*/examples/print_cpu_string"),
                      "blhc": blhc_reads("blhc", os.path.join(work, name, "blhc"),
                                         module_compile_lines(name, log))}
    return check_packages(row, made)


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


def check_packages(row, made):
    multiarch = step("dpkg-architecture", "-qDEB_HOST_MULTIARCH").strip()
    expect(re.fullmatch(r"[a-z0-9_]+-linux-gnu[a-z]*", multiarch),
           f"dpkg-architecture gives no multiarch triple: '{multiarch}'")
    said = []
    for name, package in made.items():
        log = package["log"]
        # The tests ran inside the package build, and all passed.
        ran = re.findall(r"^(\d+)% tests passed, (\d+) tests failed out of (\d+)$", log, re.M)
        expect("dh_auto_test" in log and len(ran) == 1 and ran[0][:2] == ("100", "0")
               and int(ran[0][2]) > 0,
               f"{name}: dh_auto_test ran no ctest, or not every test passed: {ran}")
        files = ["/" + os.path.relpath(path, package["unpacked"])
                 for path in files_under(package["unpacked"])]
        libdir = f"/usr/lib/{multiarch}"
        expect_installed_parts([os.path.relpath(path, "/usr") for path in files],
                               f"lib/{multiarch}", "zorv_cpuinfo", f"{name}: the package")
        strays = [path for path in files if not path.startswith(("/usr/include/zorv_cpuinfo/",
                                                                 libdir + "/", "/usr/share/doc/"))]
        expect(not strays, f"{name}: the package holds files outside the README's layout: {strays}")
        check_objects_as_the_archive(row, name, package, libdir)
        expect(len(package["example"]) == 1, f"{name}: the package build linked no example")
        check_blhc(row, package["blhc"], package["example"][0], f"{name}: ")
        said.append(f"{name}: {ran[0][2]} tests passed, {len(files)} files")
    return "; ".join(said)


def check_objects_as_the_archive(row, name, package, libdir):
    """The loose objects a CMake user links are the archive's members, as
    the distribution's strip left them: the same bytes, no debug
    information or link-time code, and the module's code still there."""
    root = package["unpacked"] + libdir
    members = os.path.join(os.path.dirname(package["unpacked"]), "members")
    os.makedirs(members)
    step("ar", "x", os.path.join(root, "libzorv_cpuinfo.a"), cwd=members)
    loose = files_under(os.path.join(root, "zorv_cpuinfo"), r".*\.o")
    expect(loose, f"{name}: no loose objects under {root}/zorv_cpuinfo")
    for path in loose:
        member = os.path.join(members, os.path.basename(path))
        expect(os.path.exists(member), f"{name}: the archive holds no {os.path.basename(path)}")
        with open(path, "rb") as got, open(member, "rb") as want:
            expect(got.read() == want.read(),
                   f"{name}: {path} is not the archive's {os.path.basename(path)}, as stripped: "
                   "CMake and pkg-config users would link different code (the README's "
                   "debian-strip line)")
        sections = [section["name"] for section in built.sections(row["readelf"], path)]
        kept = [section for section in sections
                if section.startswith((".debug", ".gnu.lto_", ".gnu.debuglto_"))]
        expect(".text" in sections and not kept, f"{name}: {path} keeps {kept} after the strip")
    names = [symbol["name"] for symbol in built.symbols(row["readelf"], os.path.join(
        root, "zorv_cpuinfo", "objects-None", "zorv_cpuinfo", "main", "cpuinfo.cpp.o"))]
    expect("_zorv_get_cpu_string" in names,
           f"{name}: the stripped object no longer defines _zorv_get_cpu_string: {names}")
