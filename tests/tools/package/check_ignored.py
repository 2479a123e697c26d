#!/usr/bin/env python3
"""Checks that git ignores the reports a program writes at the top of the checkout, with the earlier report
each keeps beside it (REPORT.bak) and its copy while it is made (REPORT.bak.tmp), and only those: the
reports kept beside the examples and in the test cases stay visible to git.

Exits with 77 (skipped) when git is missing or SOURCE_DIR is not a git checkout.

Usage: check_ignored.py SOURCE_DIR REPORT...
"""
import glob
import os
import shutil
import subprocess
import sys

SKIPPED = 77


def ignored(source, path):
    run = subprocess.run(["git", "-C", source, "check-ignore", "--quiet", "--no-index", path],
                         capture_output=True, timeout=20)
    if run.returncode not in (0, 1):
        raise SystemExit(f"git check-ignore {path}: {run.stderr.decode(errors='replace')}")
    return run.returncode == 0


def main():
    source, reports = sys.argv[1], sys.argv[2:]
    if not shutil.which("git") or subprocess.run(["git", "-C", source, "rev-parse"],
                                                 capture_output=True).returncode != 0:
        print("not a git checkout: skipped")
        return SKIPPED
    problems = []
    for report in reports:
        for written in (report, report + ".bak", report + ".bak.tmp"):
            if not ignored(source, written):
                problems.append(f"{written} written at the top of the checkout is not ignored")
        for case_kept in glob.glob(os.path.join(source, "tests", "cases", "**", report + ".bak*"), recursive=True):
            relative = os.path.relpath(case_kept, source)
            if ignored(source, relative):
                problems.append(f"{relative} is ignored")
        kept = glob.glob(os.path.join(source, "examples", report)) + \
            glob.glob(os.path.join(source, "tests", "cases", "**", report), recursive=True)
        if not kept:
            problems.append(f"no example or test case keeps a {report} to check against")
        for path in kept:
            relative = os.path.relpath(path, source)
            if ignored(source, relative):
                problems.append(f"{relative} is ignored")
        # Nor a case drafted in a new directory.
        fresh = os.path.join("tests", "cases", "ketralis", "a-new-case", report)
        if ignored(source, fresh):
            problems.append(f"{fresh} would be ignored")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
