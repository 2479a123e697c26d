#!/usr/bin/env python3
"""Installs the build into a fresh prefix and tries what was installed as a user would: each program's
--version, a session piped in from its example answers, and its manual page rendered by man (and checked
by groff) where those are installed.

Usage: check_install.py CMAKE BUILD_DIR BINDIR MANDIR VERSION TITLE EXAMPLES_DIR PROGRAM=REPORT...
       (TITLE: the package's name as --version shows it)
       (BINDIR and MANDIR relative to the prefix, as GNUInstallDirs names them)
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "case"))
from run_example import run_example


def check_version(program, name, version, title):
    problems = []
    with tempfile.TemporaryDirectory() as work:
        run = subprocess.run([program, "--version"], cwd=work, capture_output=True, timeout=20)
        if (run.returncode, run.stdout, run.stderr) != (0, f"{name} ({title}) {version}\n".encode(), b""):
            problems.append(f"{name} --version: status {run.returncode}, output {run.stdout!r}, "
                            f"errors {run.stderr!r}")
        if os.listdir(work):
            problems.append(f"{name} --version left {os.listdir(work)} behind")
    return problems


def check_page(page, name):
    problems = []
    if shutil.which("man"):
        env = dict(os.environ, MANWIDTH="80")
        run = subprocess.run(["man", "--warnings", "-l", page], env=env, capture_output=True, timeout=60)
        if run.returncode != 0 or run.stderr:
            problems.append(f"man -l {page}: status {run.returncode}, {run.stderr.decode(errors='replace')}")
        if f"{name.upper()}(1)".encode() not in run.stdout or b"EXIT STATUS" not in run.stdout:
            problems.append(f"man -l {page} shows no page of {name}")
    if shutil.which("groff"):
        run = subprocess.run(["groff", "-ww", "-man", "-z", page], capture_output=True, timeout=60)
        if run.returncode != 0 or run.stderr:
            problems.append(f"groff -ww on {page}: {run.stderr.decode(errors='replace')}")
    return problems


def main():
    cmake, build, bindir, mandir, version, title, examples = sys.argv[1:8]
    programs = [argument.split("=", 1) for argument in sys.argv[8:]]
    problems = []
    with tempfile.TemporaryDirectory() as prefix:
        run = subprocess.run([cmake, "--install", build, "--prefix", prefix], capture_output=True,
                             timeout=120)
        if run.returncode != 0:
            print(run.stdout.decode(errors="replace"), run.stderr.decode(errors="replace"))
            return 1
        for name, report in programs:
            program = os.path.join(prefix, bindir, name)
            page = os.path.join(prefix, mandir, "man1", f"{name}.1")
            if not os.access(program, os.X_OK):
                problems.append(f"{program} was not installed")
                continue
            if not os.path.isfile(page):
                problems.append(f"{page} was not installed")
            else:
                problems += check_page(page, name)
            problems += check_version(program, name, version, title)
            problems += [f"{name} on its example: {problem}" for problem in
                         run_example(program, os.path.join(examples, f"{name}-answers.txt"),
                                     os.path.join(examples, report))]
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
