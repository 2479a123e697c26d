#!/usr/bin/env python3
"""Packages the build with cpack into a fresh directory and runs lintian on the .deb: it must report no
error and no warning at all.

Exits with 77 (skipped) when lintian is not installed.

Usage: check_lintian.py CPACK BUILD_DIR PACKAGE_NAME VERSION
"""
import re
import shutil
import subprocess
import sys
import tempfile

from check_package import make_packages

SKIPPED = 77


def main():
    cpack, build, package, version = sys.argv[1:5]
    if not shutil.which("lintian"):
        print("lintian is not installed: skipped")
        return SKIPPED
    with tempfile.TemporaryDirectory() as out:
        _, debs, problems = make_packages(cpack, build, out, package, version)
        for deb in debs:
            run = subprocess.run(["lintian", "--tag-display-limit", "0", deb], capture_output=True, text=True,
                                 timeout=240)
            reported = [line for line in run.stdout.splitlines() if re.match(r"[EW]: ", line)]
            problems += [f"lintian: {line}" for line in reported]
            # Lintian fails its run when it reports an error; which status that is depends on its version.
            # A failure with no error reported is lintian unable to check the package.
            if run.returncode != 0 and not reported:
                problems.append(f"lintian failed with status {run.returncode}:\n{run.stdout}{run.stderr}")
    for problem in problems:
        print(problem)
    if not problems:
        print("lintian reports no error and no warning")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
