#!/usr/bin/env python3
"""Runs a program on a case under several file-mode creation masks (umask): the report it creates must have
the permissions 0666 less the mask, as every program's new files do (0664 under 002, 0644 under 022), and
the case's report and status as they are.

Usage: report_mode.py PROGRAM CASE_DIR REPORT_NAME
"""
import os
import stat
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "case"))
import case as cases

MASKS = {0o002: 0o664, 0o022: 0o644, 0o077: 0o600, 0o000: 0o666}


def main():
    program, case, report = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    failures = 0
    for mask, mode in MASKS.items():
        with tempfile.TemporaryDirectory() as work:
            run = subprocess.run([program], input=cases.case_file(case, "input"), cwd=work, capture_output=True,
                                 timeout=20, preexec_fn=lambda: os.umask(mask))
            path = os.path.join(work, report)
            made = stat.S_IMODE(os.stat(path).st_mode) if os.path.exists(path) else None
            if made != mode or cases.read_file(path) != cases.case_file(case, report) or run.returncode != 0:
                print(f"umask {mask:03o}: {report} has mode {made if made is None else oct(made)}, expected "
                      f"{oct(mode)}; status {run.returncode}")
                failures += 1
    if failures:
        return 1
    print(f"{report} created with 0666 less the umask, under each of {len(MASKS)} masks")
    return 0


if __name__ == "__main__":
    sys.exit(main())
