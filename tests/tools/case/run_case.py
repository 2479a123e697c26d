#!/usr/bin/env python3
"""Runs one whole-program case (its files are told in case.py): the built program on the case's input, in a
fresh directory, its standard output, standard error, exit status and report compared byte for byte with
the case's files.

Usage: run_case.py PROGRAM CASE_DIR REPORT_NAME [EMULATOR...]
       (EMULATOR: the command that runs a PROGRAM built for another system, such as wine)
"""
import os
import subprocess
import sys
import tempfile

import case as cases


def show(label, expected, actual):
    """Prints where two byte strings first differ, with some context on both sides."""
    at = next((i for i, (a, b) in enumerate(zip(expected, actual)) if a != b), min(len(expected), len(actual)))
    start = max(0, at - 120)
    print(f"{label} differs at byte {at} (expected {len(expected)} bytes, got {len(actual)}):")
    print(f"  expected: {expected[start:at + 120]!r}")
    print(f"  actual:   {actual[start:at + 120]!r}")


def check(program, case, report, emulator=(), limited=None, before_run=None):
    """Runs the case (under `limited` in place of its own limits, when given; calling `before_run`, when
    given, with the prepared directory just before the program starts) and tells, as it prints each
    difference, whether everything came out as the case says."""
    expected_status = int(cases.read_file(os.path.join(case, "status"), b"0").decode().strip())

    with tempfile.TemporaryDirectory() as work:
        target = os.path.join(work, report)
        try:
            run = cases.run(program, case, report, work, emulator=emulator, limited=limited,
                            before_start=before_run)
        except subprocess.TimeoutExpired:
            print("the program did not end within 20 seconds")
            return False
        except ValueError as problem:
            print(problem)
            return False

        failures = 0
        interleaved = cases.case_file(case, "interleaved")
        if interleaved is not None:
            compared = (("standard output and error", interleaved, run.stdout),)
        else:
            compared = (("standard output", cases.case_file(case, "stdout", b""), run.stdout),
                        ("standard error", cases.case_file(case, "stderr", b""), run.stderr))
        for label, expected, actual in compared:
            if expected != actual:
                show(label, expected, actual)
                failures += 1
        expected_report = cases.case_file(case, report)
        if expected_report is not None:
            actual_report = cases.read_file(target) if os.path.isfile(target) else None
            if actual_report is None:
                print(f"{report} was not written")
                failures += 1
            elif expected_report != actual_report:
                show(report, expected_report, actual_report)
                failures += 1
        for problem in cases.bak_problems(case, work, report):
            print(problem)
            failures += 1
        if os.path.exists(os.path.join(case, "no-report")) and os.path.lexists(target):
            print(f"{report} was created, and the case expects none")
            failures += 1
        if run.returncode != expected_status:
            print(f"exit status {run.returncode}, expected {expected_status}")
            failures += 1
        return failures == 0


def main():
    program, case, report, emulator = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    return 0 if check(program, case, report, emulator) else 1


if __name__ == "__main__":
    sys.exit(main())
