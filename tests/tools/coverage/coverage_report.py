#!/usr/bin/env python3
"""Prints the line and branch coverage of the product (common/ and each program's folder) by every test
that ran before it in the coverage build, and fails if what no test took is not named, with its reason,
in unreached.txt beside this tool, or if that file names what the tests take now.

unreached.txt holds an entry for each line that no test reaches and each line with a branch that no test
takes: a head line
  line FILE: CODE      or      branch FILE: CODE
(FILE relative to the source tree, CODE the line's text, stripped; one entry stands for every line of FILE
with that text), then the reason on the lines under it, indented. Heads that follow one another share the
reason under the last. Lines starting with # and blank lines are passed over.

Usage: coverage_report.py GCOVR SOURCE_DIR BUILD_DIR [--gcov-executable GCOV] [--held FILE]... [--lines-only]
                          PROGRAM...
       (GCOV: the gcov of the compiler that built BUILD_DIR, when not the host's; --held: only FILE, of
       those the figures cover, is checked against the list; --lines-only: its lines, not its branches)
"""
import json
import os
import re
import subprocess
import sys

BRANCH_OPTIONS = ("--exclude-throw-branches", "--exclude-unreachable-branches")
NAMED = os.path.join(os.path.dirname(os.path.abspath(__file__)), "unreached.txt")
HEAD = re.compile(r"(line|branch) (\S+): (.+)$")
REASON_INDENT = "    "


class GcovrFailed(Exception):
    pass


class MalformedList(Exception):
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


def read_named(path):
    """The entries of the list at `path`: (kind, file, code) for each, with the line it is named on."""
    named = {}
    heads = []  # the heads waiting for their reason
    reasoned = False
    def close_entry(number):
        if heads and not reasoned:
            raise MalformedList(f"{path}:{number}: '{heads[-1][1]}: {heads[-1][2]}' has no reason under it")
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for number, text in enumerate(lines, 1):
        if text.startswith(REASON_INDENT) and text.strip():
            if not heads:
                raise MalformedList(f"{path}:{number}: a reason under no entry")
            reasoned = True
            continue
        if text.strip() and not text.startswith("#"):
            head = HEAD.fullmatch(text)
            if not head:
                raise MalformedList(f"{path}:{number}: neither 'line FILE: CODE' nor 'branch FILE: CODE': {text}")
            if reasoned:
                heads, reasoned = [], False
            key = (head.group(1), head.group(2), head.group(3).strip())
            if key in named:
                raise MalformedList(f"{path}:{number}: named already on line {named[key]}")
            named[key] = number
            heads.append(key)
        else:
            close_entry(number)
            heads, reasoned = [], False
    close_entry(len(lines))
    return named


def main():
    command, source, build = sys.argv[1:4]
    held, programs = [], []
    lines_only = False
    arguments = sys.argv[4:]
    while arguments:
        argument = arguments.pop(0)
        if argument == "--gcov-executable":
            GCOV.extend([argument, arguments.pop(0)])
        elif argument == "--held":
            held.append(arguments.pop(0))
        elif argument == "--lines-only":
            lines_only = True
        else:
            programs.append(argument)
    try:
        return report(command, source, build, ("common", *programs), held, lines_only)
    except (GcovrFailed, MalformedList) as failure:
        print(failure)
        return 1


def not_taken(source, report, held):
    """What no test took of the files checked: the (file, code) of each line not reached, and of each line
    reached with a branch not taken, each with where it is; and the files checked."""
    unreached, untaken, checked = {}, {}, set()
    for entry in report["files"]:
        if held and entry["file"] not in held:
            continue
        checked.add(entry["file"])
        with open(os.path.join(source, entry["file"]), encoding="utf-8") as f:
            lines = f.read().split("\n")
        for line in entry["lines"]:
            if line.get("gcovr/noncode"):
                continue
            code = lines[line["line_number"] - 1].strip()
            where = f"{entry['file']}:{line['line_number']}: {code}"
            if line["count"] == 0:
                unreached.setdefault((entry["file"], code), []).append(where)
            elif any(branch["count"] == 0 for branch in line.get("branches", [])):
                untaken.setdefault((entry["file"], code), []).append(where)
    return unreached, untaken, checked


def texts_missing(source, named):
    """The entries whose code is no line of their file."""
    missing = []
    texts = {}
    for kind, file, code in named:
        if file not in texts:
            path = os.path.join(source, file)
            texts[file] = set()
            if os.path.isfile(path):
                with open(path, encoding="utf-8") as f:
                    texts[file] = {line.strip() for line in f.read().split("\n")}
        if code not in texts[file]:
            missing.append(f"{kind} {file}: {code}")
    return missing


def report(command, source, build, product, held, lines_only):
    print(gcovr(command, source, build, product), end="")
    # Branches the compiler adds for exceptions that the library calls here never throw, and those it
    # knows cannot be taken, are no choice of the program's.
    print(gcovr(command, source, build, product, "--branches", *BRANCH_OPTIONS), end="")

    named = read_named(NAMED)
    unreached, untaken, checked = not_taken(source, json.loads(gcovr(command, source, build, product, "--json",
                                                                     *BRANCH_OPTIONS)), held)
    lists = {"line": unreached, "branch": {} if lines_only else untaken}
    list_name = os.path.relpath(NAMED, source)
    missing = texts_missing(source, named)
    problems = {
        f"Lines that no test reached and {list_name} does not name:":
            [where for key, places in unreached.items() if ("line", *key) not in named for where in places],
        f"Lines with a branch that no test took, which {list_name} does not name:":
            [where for key, places in lists["branch"].items() if ("branch", *key) not in named
             for where in places],
        f"Named in {list_name}, but taken by the tests now (take them out of it):":
            [f"{kind} {file}: {code}" for kind, file, code in named
             if file in checked and not (lines_only and kind == "branch") and (file, code) not in lists[kind]
             and f"{kind} {file}: {code}" not in missing],
        f"Named in {list_name}, but no line of the file has that text:": missing,
    }
    failed = False
    for title, found in problems.items():
        if found:
            failed = True
            print(title)
            for line in found:
                print("  " + line)
    if failed:
        return 1
    taken = "line" if lines_only else "line and branch"
    print(f"Every {taken} of the product is taken by a test, or named in {list_name} with its reason.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
