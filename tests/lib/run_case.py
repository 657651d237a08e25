#!/usr/bin/env python3
"""Runs one configure case and compares what a user reads with what the case
expects, in the files beside it:

  args.txt     the configure arguments, one per line (<source> stands for the
               repository, <work> for the case's work directory)
  result.txt   the exit status configure must end with (0 if absent)
  stderr.txt   the whole of what configure writes to standard error (empty if
               absent)
  stdout.txt   lines that standard output must hold, each as a whole line

Both sides are compared as a user reads them: CMake rewraps a message to
the terminal's width, so runs of white space count as one space; the paths
of the repository and of the work directory read as <source> and <work>, and
the line of a CMake file that a message or a call stack names as <line>, and
the ARM targets, as cmake/toolchains/arm-targets.txt lists them (a|b|c),
as <arm-targets>. On a mismatch it prints expected
against actual and the one command that reproduces the case. What configure
wrote lands in <work>/stdout.txt and <work>/stderr.txt, for the steps after.

  run_case.py [--after ARGUMENT]... [--clean] CASE_DIR SOURCE_DIR WORK_DIR CMAKE [ARGUMENT...]

ARGUMENTs (the row's initial cache, say) come before the case's own, and
each --after one after them; --clean expects status 0 and nothing on
standard error, whatever the case's files say (the case once mended).
"""
import difflib
import os
import re
import shlex
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "rows"))
import matrix  # noqa: E402


def read(path, default=""):
    if not os.path.exists(path):
        return default
    with open(path, encoding="utf-8") as stream:
        return stream.read()


def as_read(text, source, work):
    # White space first: CMake wraps a message at a space, a path's among them.
    def spaced(words):
        return " ".join(words.split())
    # The longer path first: where one holds the other, the shorter would
    # take the start of the longer.
    text = spaced(text)
    for path, name in sorted(((spaced(work), "<work>"), (spaced(source), "<source>")),
                             key=lambda pair: -len(pair[0])):
        text = text.replace(path, name)
    text = text.replace("|".join(matrix.arm_targets()), "<arm-targets>")
    return re.sub(r"(\.cmake|CMakeLists\.txt):\d+ \(", r"\1:<line> (", text)


def word_difference(expected, actual, context=4):
    """Where the two texts differ, word by word, as git diff --word-diff
    shows it: [-expected words-]{+actual words+}, a few words around each."""
    old, new = expected.split(), actual.split()
    shown = []
    for tag, old_start, old_end, new_start, new_end in difflib.SequenceMatcher(
            a=old, b=new, autojunk=False).get_opcodes():
        if tag == "equal":
            continue
        before = old[max(0, old_start - context):old_start]
        after = old[old_end:old_end + context]
        removed = f"[-{' '.join(old[old_start:old_end])}-]" if old_end > old_start else ""
        added = f"{{+{' '.join(new[new_start:new_end])}+}}" if new_end > new_start else ""
        shown.append(" ".join(["..."] + before + [removed + added] + after + ["..."]))
    return "\n".join(f"  {line}" for line in shown)


def main(case_dir, source, work, cmake, *leading, after=(), clean=False):
    source = os.path.abspath(source)
    work = os.path.abspath(work)
    arguments = [line.strip().replace("<source>", source).replace("<work>", work)
                 for line in read(os.path.join(case_dir, "args.txt")).splitlines()
                 if line.strip() and not line.lstrip().startswith("#")]
    command = [cmake, *leading, *arguments, *after]
    os.makedirs(work, exist_ok=True)
    result = subprocess.run(command, capture_output=True, text=True, check=False)
    for name, text in (("stdout.txt", result.stdout), ("stderr.txt", result.stderr)):
        with open(os.path.join(work, name), "w", encoding="utf-8") as stream:
            stream.write(text)

    problems = []
    expected_status = 0 if clean else int(read(os.path.join(case_dir, "result.txt"), "0").strip())
    if result.returncode != expected_status:
        problems.append(f"exit status: expected {expected_status} "
                        f"({os.path.join(case_dir, 'result.txt')}), actual {result.returncode}")
    expected_error = "" if clean else as_read(read(os.path.join(case_dir, "stderr.txt")), source, work)
    actual_error = as_read(result.stderr, source, work)
    if actual_error != expected_error:
        problems.append(f"stderr differs from {os.path.join(case_dir, 'stderr.txt')} "
                        f"([-expected-]{{+actual+}}):\n"
                        f"{word_difference(expected_error, actual_error)}")
    actual_lines = {as_read(line, source, work) for line in result.stdout.splitlines()}
    for line in read(os.path.join(case_dir, "stdout.txt")).splitlines():
        if line.strip() and as_read(line, source, work) not in actual_lines:
            problems.append(f"stdout: expected the line (of {os.path.join(case_dir, 'stdout.txt')})"
                            f"\n  {as_read(line, source, work)}")
    name = os.path.basename(os.path.normpath(case_dir))
    if problems:
        print(f"case {name}: not as expected\n" + "\n".join(problems)
              + f"\nactual stdout:\n{result.stdout}\nactual stderr:\n{result.stderr}"
              + f"\nreproduce with:\n  {shlex.join(command)}", file=sys.stderr)
        return 1
    print(f"case {name}: as expected (status {result.returncode})")
    return 0


if __name__ == "__main__":
    options, after, clean = sys.argv[1:], [], False
    while options[:1] in (["--after"], ["--clean"]):
        if options[0] == "--clean":
            clean, options = True, options[1:]
        else:
            after.append(options[1])
            options = options[2:]
    if len(options) < 4:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(*options, after=after, clean=clean))
