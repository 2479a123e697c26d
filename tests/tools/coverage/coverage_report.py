#!/usr/bin/env python3
"""Prints the line and branch coverage of the product (common/ and each program's folder) by every test
that ran before it in the coverage build, and fails if a line of the product that no test reached is not
named, with its reason, in README's list of such lines.

README's list is each section headed "Lines no test reaches" (the Windows build's: "... under wine"), one
bullet a line,
  - `FILE`: `CODE` — reason
where FILE is relative to the source tree and CODE is the line's text, stripped.

Usage: coverage_report.py GCOVR SOURCE_DIR BUILD_DIR [--gcov-executable GCOV] [--held FILE]... PROGRAM...
       (GCOV: the gcov of the compiler that built BUILD_DIR, when not the host's; --held: only FILE, of
       those the figures cover, must have every line reached or named)
"""
import json
import os
import re
import subprocess
import sys

BRANCH_OPTIONS = ("--exclude-throw-branches", "--exclude-unreachable-branches")


class GcovrFailed(Exception):
    pass


def gcovr(command, source, build, product, *options):
    """gcovr's output; raises GcovrFailed with its command, status and own words when it fails."""
    filters = [option for folder in product for option in ("--filter", os.path.join(source, folder) + "/")]
    # The counts are searched for in this build only. Without a search path gcovr searches the whole
    # checkout, and with it every other build tree in it: another coverage build's counts would be added
    # in, and one being built or tested meanwhile makes gcov's files vanish under gcovr's hands.
    # Not in wine's prefix either, in a Windows build: it links to the whole file system.
    excluded = ["--exclude-directories", ".*/wineprefix$"]
    arguments = [command, build, "--root", source, "--object-directory", build, *filters, *excluded, *GCOV,
                 *options]
    run = subprocess.run(arguments, capture_output=True, text=True)
    if run.returncode != 0:
        raise GcovrFailed(f"{' '.join(arguments)}\nfailed with status {run.returncode}:\n{run.stderr}{run.stdout}")
    return run.stdout


GCOV = []


def named_in_readme(source):
    with open(os.path.join(source, "README.md"), encoding="utf-8") as f:
        text = f.read()
    named = set()
    for section in re.finditer(r"^#+ Lines no test reaches[^\n]*\n(.*?)(?=^#|\Z)", text, re.S | re.M):
        for file, code in re.findall(r"^- `([^`]+)`: `([^`]+)`", section.group(1), re.M):
            named.add((file, code.strip()))
    return named


def main():
    command, source, build = sys.argv[1:4]
    held, programs = [], []
    arguments = sys.argv[4:]
    while arguments:
        argument = arguments.pop(0)
        if argument == "--gcov-executable":
            GCOV.extend([argument, arguments.pop(0)])
        elif argument == "--held":
            held.append(arguments.pop(0))
        else:
            programs.append(argument)
    try:
        return report(command, source, build, ("common", *programs), held)
    except GcovrFailed as failure:
        print(failure)
        return 1


def report(command, source, build, product, held):
    print(gcovr(command, source, build, product), end="")
    # Branches the compiler adds for exceptions that the library calls here never throw, and those it
    # knows cannot be taken, are no choice of the program's.
    print(gcovr(command, source, build, product, "--branches", *BRANCH_OPTIONS), end="")

    report = json.loads(gcovr(command, source, build, product, "--json"))
    named = named_in_readme(source)
    unnamed = []
    for entry in report["files"]:
        if held and entry["file"] not in held:
            continue
        path = os.path.join(source, entry["file"])
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        for line in entry["lines"]:
            if line["count"] == 0 and not line.get("gcovr/noncode"):
                code = lines[line["line_number"] - 1].strip()
                if (entry["file"], code) not in named:
                    unnamed.append(f"{entry['file']}:{line['line_number']}: {code}")
    if unnamed:
        print("Lines that no test reached and README does not name:")
        for line in unnamed:
            print("  " + line)
        return 1
    print("Every line of the product is reached by a test, or named in README with its reason.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
