#!/usr/bin/env python3
"""Writes the input of every whole-program case into a directory, one file a case, as seeds for a fuzz
target: each case is a session someone thought worth checking, so a fuzzer starts from all of them. An
input longer than MAX_BYTES is left out, so that the fuzzer's inputs stay short and its runs quick.

Usage: seeds.py OUT_DIR CASES_DIR...   (each CASES_DIR a program's folder of cases, such as cases/ketralis)
"""
import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "tools", "case"))
import case as cases

MAX_BYTES = 4096


def main():
    out, folders = sys.argv[1], sys.argv[2:]
    # Written afresh, so that a case renamed or removed leaves no seed behind.
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    written = 0
    for folder in folders:
        top = os.path.dirname(os.path.abspath(folder))
        for here, _, files in sorted(os.walk(folder)):
            if "input" not in files and "input.recipe" not in files:
                continue
            answers = cases.case_file(here, "input")
            if len(answers) > MAX_BYTES:
                continue
            name = os.path.relpath(here, top).replace(os.sep, "-")
            with open(os.path.join(out, name), "wb") as f:
                f.write(answers)
            written += 1
    if not written:
        print(f"no case input found in {' '.join(folders)}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
