#!/usr/bin/env python3
"""Installs the build into a fresh prefix and tries what was installed as a user would: each program's
--version, a session piped in from the example answers installed with it, giving the example report
installed beside them, and its manual page rendered by man (and checked by groff) where those are
installed; and the installed README, which must name each example installed and name none that is not.

Usage: check_install.py CMAKE BUILD_DIR BINDIR MANDIR VERSION TITLE DOCDIR PROGRAM=REPORT...
       (TITLE: the package's name as --version shows it)
       (BINDIR, MANDIR and DOCDIR relative to the prefix; DOCDIR holds the README and its examples/)
"""
import re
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


def check_readme(docdir):
    """The installed README's problems: each file of the examples folder that it names must be there,
    and each file there must be named, so that the README and what is installed agree."""
    readme = os.path.join(docdir, "README")
    if not os.path.isfile(readme):
        return [f"{readme} was not installed"]
    with open(readme, encoding="utf-8") as f:
        named = set(re.findall(r"examples/([\w.-]*\w)", f.read()))
    examples = os.path.join(docdir, "examples")
    installed = set(os.listdir(examples)) if os.path.isdir(examples) else set()
    return ([f"the README names examples/{name}, which was not installed" for name in sorted(named - installed)]
            + [f"examples/{name} was installed, but the README does not name it"
               for name in sorted(installed - named)])


def main():
    cmake, build, bindir, mandir, version, title, docdir = sys.argv[1:8]
    programs = [argument.split("=", 1) for argument in sys.argv[8:]]
    problems = []
    with tempfile.TemporaryDirectory() as prefix:
        run = subprocess.run([cmake, "--install", build, "--prefix", prefix], capture_output=True,
                             timeout=120)
        if run.returncode != 0:
            print(run.stdout.decode(errors="replace"), run.stderr.decode(errors="replace"))
            return 1
        examples = os.path.join(prefix, docdir, "examples")
        problems += check_readme(os.path.join(prefix, docdir))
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
            answers, result = (os.path.join(examples, file) for file in (f"{name}-answers.txt", report))
            if not os.path.isfile(answers) or not os.path.isfile(result):
                problems.append(f"{name}'s example {answers} or {result} was not installed")
                continue
            problems += [f"{name} on its example: {problem}" for problem in run_example(program, answers, result)]
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
