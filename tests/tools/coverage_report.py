#!/usr/bin/env python3
"""Prints the line and branch coverage of the product (common/ and the three programs) by every test that
ran before it in the coverage build, and fails if a line of the product that no test reached is not named,
with its reason, in README's list of such lines.

README's list is each section headed "Lines no test reaches" (the Windows build's: "... under wine"), one
bullet a line,
  - `FILE`: `CODE` — reason
where FILE is relative to the source tree and CODE is the line's text, stripped.

Usage: coverage_report.py GCOVR SOURCE_DIR BUILD_DIR [--gcov-executable GCOV] [--held FILE]...
       (GCOV: the gcov of the compiler that built BUILD_DIR, when not the host's; --held: only FILE, of
       those the figures cover, must have every line reached or named)
"""
import json
import os
import re
import subprocess
import sys

PRODUCT = ("common", "ketralis", "corvalin", "fennimar")


def gcovr(command, source, build, *options):
    filters = [option for folder in PRODUCT for option in ("--filter", os.path.join(source, folder) + "/")]
    # The counts are looked for in this build only (others beside it may be for another platform), and
    # not in wine's prefix in a Windows build, which links to the whole file system.
    excluded = ["--exclude-directories", ".*/wineprefix$"]
    return subprocess.run([command, "--root", source, "--object-directory", build, *filters, *excluded, *GCOV,
                           build, *options], check=True, capture_output=True, text=True).stdout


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
    held = []
    options = sys.argv[4:]
    while options:
        option, value, options = options[0], options[1], options[2:]
        if option == "--gcov-executable":
            GCOV.extend([option, value])
        elif option == "--held":
            held.append(value)
        else:
            raise SystemExit(f"unknown option {option}")
    print(gcovr(command, source, build), end="")
    print(gcovr(command, source, build, "--branches"), end="")

    report = json.loads(gcovr(command, source, build, "--json"))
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
