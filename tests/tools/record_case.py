#!/usr/bin/env python3
"""Writes a case's expected files (stdout, the report, stderr, status) from what the program does now.

For making a new case only: read every recorded byte against what the program must do before the case is
committed, since a recorded fault would pass ever after.

Usage: record_case.py PROGRAM CASE_DIR REPORT_NAME
"""
import os
import subprocess
import sys
import tempfile


def main():
    program, case, report = sys.argv[1], sys.argv[2], sys.argv[3]
    with open(os.path.join(case, "input"), "rb") as f:
        stdin = f.read()
    arguments_path = os.path.join(case, "arguments")
    arguments = []
    if os.path.exists(arguments_path):
        with open(arguments_path, "rb") as f:
            arguments = f.read().decode().split("\n")[:-1]
    with tempfile.TemporaryDirectory() as work:
        run = subprocess.run([os.path.abspath(program)] + arguments, input=stdin, cwd=work,
                             capture_output=True, timeout=20)
        with open(os.path.join(case, "stdout"), "wb") as f:
            f.write(run.stdout)
        if os.path.isfile(os.path.join(work, report)):
            with open(os.path.join(work, report), "rb") as src, open(os.path.join(case, report), "wb") as f:
                f.write(src.read())
    for name, content in (("stderr", run.stderr), ("status", f"{run.returncode}\n".encode() if run.returncode else b"")):
        path = os.path.join(case, name)
        if content:
            with open(path, "wb") as f:
                f.write(content)
        elif os.path.exists(path):
            os.remove(path)
    print(f"recorded {case}: status {run.returncode}, {len(run.stdout)} bytes of output")


if __name__ == "__main__":
    sys.exit(main())
