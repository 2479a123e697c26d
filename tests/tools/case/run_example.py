#!/usr/bin/env python3
"""Runs a program on an example's answer file in a fresh directory and checks that it ends well and writes
exactly the example's report, byte for byte.

Usage: run_example.py PROGRAM ANSWERS REPORT [EMULATOR...]
       (REPORT is the example's report file, named as the program names it; EMULATOR the command that
       runs a PROGRAM built for another system, such as wine)
"""
import os
import subprocess
import sys
import tempfile

import case as cases


def run_example(program, answers, report, emulator=()):
    """Returns a list of what went wrong; empty when the run gives the report."""
    with open(answers, "rb") as f:
        stdin = f.read()
    with open(report, "rb") as f:
        expected = f.read()
    problems = []
    with tempfile.TemporaryDirectory() as work:
        try:
            run = cases.run_started([*emulator, program], emulator, input=stdin, cwd=work, capture_output=True,
                                    timeout=20)
        except subprocess.TimeoutExpired:
            return [f"{program} did not end within 20 seconds"]
        if run.returncode != 0:
            problems.append(f"exit status {run.returncode}, expected 0")
        if run.stderr:
            problems.append(f"standard error: {run.stderr!r}")
        produced = os.path.join(work, os.path.basename(report))
        if not os.path.isfile(produced):
            problems.append(f"{os.path.basename(report)} was not written")
        else:
            with open(produced, "rb") as f:
                actual = f.read()
            if actual != expected:
                problems.append(f"{os.path.basename(report)} differs:\n  expected: {expected!r}\n"
                                f"  actual:   {actual!r}")
    return problems


def main():
    program, answers, report = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    problems = run_example(program, answers, report, sys.argv[4:])
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
