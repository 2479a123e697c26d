#!/usr/bin/env python3
"""Runs a program under the smallest limit of address space (RLIMIT_AS) at which it starts at all, and at a
few limits above it: each run must be the case's whole run (its standard output, report and status), or
one that warns and exits with status 1; never one that a signal ends (an abort, a crash).

The smallest limit is found by bisection on `PROGRAM --version`, which needs only what the loader maps.
Run on the release build: a sanitizer's shadow memory would need far more.

Usage: memory_limit.py PROGRAM CASE_DIR REPORT_NAME
"""
import os
import resource
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "case"))
import case as cases

PAGE = 4096
STEPS = [0, 1, 2, 4, 8, 16, 32, 64, 128, 256]  # pages above the smallest limit


def run_limited(command, limit, work, stdin=b""):
    def start_child():
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))

    return subprocess.run(command, input=stdin, cwd=work, capture_output=True, timeout=20, preexec_fn=start_child)


def starts(program, limit, work):
    return run_limited([program, "--version"], limit, work).returncode == 0


def smallest_limit(program, work):
    low, high = PAGE, 64 * 1024 * 1024  # it does not start at one page; it does at 64 MiB
    if not starts(program, high, work):
        raise SystemExit(f"{program} --version does not run even with {high} bytes of address space")
    while high - low > PAGE:
        middle = (low + high) // 2 // PAGE * PAGE
        if starts(program, middle, work):
            high = middle
        else:
            low = middle
    return high


def main():
    program, case, report = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    stdin = cases.case_file(case, "input")
    expected = (cases.case_file(case, "stdout"), cases.case_file(case, report))
    name = os.path.basename(program)
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        start = smallest_limit(program, work)
        outcomes = []
        for step in STEPS:
            limit = start + step * PAGE
            with tempfile.TemporaryDirectory() as run_dir:
                run = run_limited([program], limit, run_dir, stdin)
                kept = cases.read_file(os.path.join(run_dir, report))
            if run.returncode == 0 and (run.stdout, kept) == expected:
                outcomes.append("whole")
            elif run.returncode == 1 and run.stderr.startswith(name.encode() + b": ") and run.stderr.endswith(b"\n"):
                outcomes.append("warned")
            else:
                failures += 1
                print(f"at {limit} bytes: status {run.returncode}, standard error {run.stderr[-300:]!r}, "
                      f"standard output {'as expected' if run.stdout == expected[0] else 'not as expected'}")
    print(f"starts with {start} bytes of address space; runs from there: {', '.join(outcomes)}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
