#!/usr/bin/env python3
"""Packages the build with cpack into a fresh directory and runs lintian on the .deb: it must report no
error and no warning but those that README.md lists, each with its reason, under its heading
"### Checked by lintian" as lines of the form "- `tag`: reason".

Exits with 77 (skipped) when lintian is not installed.

Usage: check_lintian.py CPACK BUILD_DIR PACKAGE_NAME VERSION README
"""
import re
import shutil
import subprocess
import sys
import tempfile

from check_package import make_packages

SKIPPED = 77
HEADING = "### Checked by lintian"


def tags_left(readme):
    """The tags README lists as left with a reason, or None when it has no such section."""
    with open(readme, encoding="utf-8") as f:
        lines = f.read().splitlines()
    if HEADING not in lines:
        return None
    tags = set()
    for line in lines[lines.index(HEADING) + 1:]:
        if line.startswith("#"):
            break
        listed = re.match(r"- `([a-z0-9][a-z0-9+.-]*)`: \S", line)
        if listed:
            tags.add(listed.group(1))
    return tags


def main():
    cpack, build, package, version, readme = sys.argv[1:6]
    if not shutil.which("lintian"):
        print("lintian is not installed: skipped")
        return SKIPPED
    allowed = tags_left(readme)
    if allowed is None:
        print(f"{readme} has no section {HEADING!r} listing the lintian tags left")
        return 1
    with tempfile.TemporaryDirectory() as out:
        _, debs, problems = make_packages(cpack, build, out, package, version)
        for deb in debs:
            run = subprocess.run(["lintian", "--no-tag-display-limit", deb], capture_output=True, text=True,
                                 timeout=240)
            reported = [line for line in run.stdout.splitlines() if re.match(r"[EW]: ", line)]
            for line in reported:
                tag = line.split(": ", 2)[2].split()[0]
                if tag not in allowed:
                    problems.append(f"lintian: {line}")
            # Lintian fails its run when it reports an error; which status that is depends on its version.
            # A failure with no error reported is lintian unable to check the package.
            if run.returncode != 0 and not any(line.startswith("E: ") for line in reported):
                problems.append(f"lintian failed with status {run.returncode}:\n{run.stdout}{run.stderr}")
    for problem in problems:
        print(problem)
    if not problems:
        print(f"lintian reports no error or warning beyond the {len(allowed)} that README lists")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
