"""The checks' own cases shown to catch a fault in the checks: each faulty
check of faulty_check/ (a text of one file of lib/, find.txt, found once,
replaced by replace.txt) turns its cases red at the case caught.txt names.
Run by pytest on a copy of lib/ holding the fault, that case fails, or
collection stops saying it; the unchanged lib/ passing the same file is the
control (checks_judge_as_their_cases_say). The faults run side by side.

  python3 -m pytest tests/lib/test_faulty_checks.py
"""
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

import pytest

sys.dont_write_bytecode = True
LIB = os.path.dirname(os.path.abspath(__file__))
FAULTY_ROOT = os.path.join(LIB, "faulty_check")


def read(path):
    with open(path, encoding="utf-8") as stream:
        return stream.read()


def run_with_fault(name, work):
    """pytest's status and what it said, run on a copy of lib/ that holds
    the fault of faulty_check/<name>, and what caught.txt says of it."""
    case_dir = os.path.join(FAULTY_ROOT, name)
    caught = dict(line.split(" ", 1) for line in read(os.path.join(case_dir, "caught.txt"))
                  .splitlines() if line)
    copy = os.path.join(work, name)
    shutil.copytree(LIB, copy, ignore=shutil.ignore_patterns(
        "faulty_check", "__pycache__", ".hypothesis"))
    target = os.path.join(copy, caught["file"])
    text, find = read(target), read(os.path.join(case_dir, "find.txt"))
    if text.count(find) != 1:
        return caught, None, f"{name}/find.txt is found {text.count(find)} times in " \
                             f"{caught['file']}, not once"
    with open(target, "w", encoding="utf-8") as stream:
        stream.write(text.replace(find, read(os.path.join(case_dir, "replace.txt"))))
    done = subprocess.run([sys.executable, "-m", "pytest", "-q", "-p", "no:cacheprovider",
                           caught["run"]], cwd=copy, capture_output=True, text=True, check=False,
                          env=dict(os.environ, PYTHONDONTWRITEBYTECODE="1"))
    return caught, done.returncode, done.stdout + done.stderr


@pytest.fixture(scope="module")
def faulty_runs():
    names = sorted(os.listdir(FAULTY_ROOT))
    work = tempfile.mkdtemp(prefix="zorv-faulty-checks-")
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool:
            runs = dict(zip(names, pool.map(lambda name: run_with_fault(name, work), names)))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return runs


def test_there_are_faulty_checks(faulty_runs):
    assert faulty_runs, f"no faulty check under {FAULTY_ROOT}"


@pytest.mark.parametrize("name", sorted(os.listdir(FAULTY_ROOT)))
def test_each_is_caught_by_the_case_it_names(faulty_runs, name):
    caught, status, said = faulty_runs[name]
    assert status is not None, said
    assert status != 0, f"{name}: the cases passed with the fault\n{said}"
    failed = [line for line in said.splitlines()
              if line.startswith(("FAILED", "ERROR")) or "UsageError" in line]
    assert any(caught["case"] in line for line in failed), \
        f"{name}: not caught at '{caught['case']}': {failed}\n{said}"
