#!/usr/bin/env python3
"""Runs a program with its standard output on a full device (/dev/full): the dialogue must go on to its
end, so that the report is written in full, exactly as in the case; one warning must go to standard error;
and the exit status must be 1.

It is run twice: with all of the case's answers ready at once, and with the answers arriving one line at a
time, so that the program finds standard output unwritable at its first prompt and must still go on.

Usage: standard_output_full.py PROGRAM CASE_DIR REPORT_NAME [EMULATOR...]
"""
import os
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "case"))
import case as cases



def feed(pipe, lines, pause):
    try:
        for line in lines:
            pipe.write(line)
            pipe.flush()
            time.sleep(pause)
    except BrokenPipeError:
        pass
    finally:
        pipe.close()


def run(program, answers, report, pause):
    """The program's (stderr, status, report or None), its answers given with `pause` between lines."""
    with tempfile.TemporaryDirectory() as work, open("/dev/full", "wb") as full:
        process = subprocess.Popen(program, stdin=subprocess.PIPE, stdout=full, stderr=subprocess.PIPE,
                                   cwd=work)
        lines = answers.splitlines(keepends=True) if pause else [answers]
        feeder = threading.Thread(target=feed, args=(process.stdin, lines, pause))
        feeder.start()
        try:
            stderr = process.stderr.read()
            status = process.wait(timeout=20)
        finally:
            if process.poll() is None:
                process.kill()
            feeder.join()
        path = os.path.join(work, report)
        return stderr, status, cases.read_file(path)


def main():
    # The program is started through the emulator, when one is given.
    program, case, report = sys.argv[4:] + [os.path.abspath(sys.argv[1])], sys.argv[2], sys.argv[3]
    answers = cases.case_file(case, "input")
    expected_report = cases.case_file(case, report)
    warning = f"{os.path.splitext(os.path.basename(sys.argv[1]))[0]}: cannot write standard output: No space left on device\n".encode()
    failures = 0
    for label, pause in (("answers ready at once", 0), ("answers one line at a time", 0.01)):
        stderr, status, kept = run(program, answers, report, pause)
        if kept != expected_report:
            print(f"{label}: {report} is {kept!r}, expected {expected_report!r}")
            failures += 1
        # Besides the lines that tell answers not taken, the one warning.
        if cases.split_notes(stderr)[1] != warning:
            print(f"{label}: standard error is {stderr!r}, expected {warning!r}")
            failures += 1
        if status != 1:
            print(f"{label}: exit status {status}, expected 1")
            failures += 1
    if failures:
        return 1
    print(f"standard output full: {report} written in full, one warning, status 1, both ways")
    return 0


if __name__ == "__main__":
    sys.exit(main())
