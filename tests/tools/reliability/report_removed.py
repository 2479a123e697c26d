#!/usr/bin/env python3
"""Removes a program's report while the program writes it, the file alone or its whole folder, and checks
that the run says so at its end: the case's standard output, then on standard error
`PROGRAM: REPORT was removed while it was written`, and exit status 1.

The case's answers are given a line at a time, each once the program waits for more; as soon as the
report exists, it (or, with --folder, the folder the program runs in) is removed, and the rest follows.

Usage: report_removed.py [--folder] PROGRAM CASE_DIR REPORT_NAME
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "case"))
import case as cases


def main():
    arguments = sys.argv[1:]
    folder = arguments[:1] == ["--folder"]
    if folder:
        arguments = arguments[1:]
    program, case, report = os.path.abspath(arguments[0]), arguments[1], arguments[2]
    answers = cases.case_file(case, "input").splitlines(keepends=True)
    expected_stdout = cases.case_file(case, "stdout")
    expected_stderr = f"{os.path.basename(program)}: {report} was removed while it was written\n".encode()
    with tempfile.TemporaryDirectory() as top:
        work = os.path.join(top, "work")
        os.mkdir(work)
        child = subprocess.Popen([program], cwd=work, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE)
        removed = False
        try:
            for answer in answers:
                if not cases.wait_for_more(child):
                    raise SystemExit("the program did not wait for its next answer")
                if not removed and os.path.exists(os.path.join(work, report)):
                    if folder:
                        shutil.rmtree(work)
                    else:
                        os.remove(os.path.join(work, report))
                    removed = True
                child.stdin.write(answer)
                child.stdin.flush()
            stdout, stderr = child.communicate(timeout=10)
        finally:
            if child.poll() is None:
                child.kill()
                child.wait()
    failures = 0
    if not removed:
        print(f"{report} was never made while the program waited for an answer")
        failures += 1
    if stdout != expected_stdout:
        print(f"standard output is not the case's: {stdout[-300:]!r}")
        failures += 1
    if stderr != expected_stderr:
        print(f"standard error is {stderr!r}, expected {expected_stderr!r}")
        failures += 1
    if child.returncode != 1:
        print(f"exit status {child.returncode}, expected 1")
        failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
