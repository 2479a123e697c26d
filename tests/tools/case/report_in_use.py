#!/usr/bin/env python3
"""Runs one whole-program case as run_case.py does, while another program (HOLDER, hold_open.exe) holds
the report open without sharing it for as many milliseconds as the case's file `held` says: longer than
the program waits for it, it must be told as open in another program; shorter, the program must have
waited and written its report.

Usage: report_in_use.py PROGRAM CASE_DIR REPORT_NAME HOLDER EMULATOR...
"""
import os
import subprocess
import sys

import case as cases
import run_case


def main():
    program, case, report, holder, emulator = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:]
    held = cases.read_file(os.path.join(case, "held-elsewhere")).decode().split()
    holding = []

    def hold(work):
        process = subprocess.Popen(emulator + [os.path.abspath(holder), report] + held, cwd=work,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE)
        holding.append(process)
        if process.stdout.readline().strip() != b"held":
            raise ValueError(f"{holder} did not hold {report}")

    try:
        return 0 if run_case.check(program, case, report, emulator, before_run=hold) else 1
    finally:
        for process in holding:
            process.wait(timeout=30)


if __name__ == "__main__":
    sys.exit(main())
