#!/usr/bin/env python3
"""Prints the line and branch coverage of the product (common/ and each program's folder) by every test
that ran before it in the coverage build, and fails if a line of the product that no test reached is not
named, with its reason, in README's list of such lines.

README's list is the section headed "Lines no test reaches": one bullet a line,
  - `FILE`: `CODE` — reason
where FILE is relative to the source tree and CODE is the line's text, stripped.

Usage: coverage_report.py GCOVR SOURCE_DIR BUILD_DIR PROGRAM...
"""
import json
import os
import re
import subprocess
import sys

def gcovr(command, source, build, product, *options):
    filters = [option for folder in product for option in ("--filter", os.path.join(source, folder) + "/")]
    return subprocess.run([command, "--root", source, "--object-directory", build, *filters, *options],
                          check=True, capture_output=True, text=True).stdout


def named_in_readme(source):
    with open(os.path.join(source, "README.md"), encoding="utf-8") as f:
        text = f.read()
    section = re.search(r"^#+ Lines no test reaches\n(.*?)(?=^#|\Z)", text, re.S | re.M)
    named = set()
    if section:
        for file, code in re.findall(r"^- `([^`]+)`: `([^`]+)`", section.group(1), re.M):
            named.add((file, code.strip()))
    return named


def main():
    command, source, build = sys.argv[1:4]
    product = ("common", *sys.argv[4:])
    print(gcovr(command, source, build, product), end="")
    print(gcovr(command, source, build, product, "--branches"), end="")

    report = json.loads(gcovr(command, source, build, product, "--json"))
    named = named_in_readme(source)
    unnamed = []
    for entry in report["files"]:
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
