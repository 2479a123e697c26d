#!/usr/bin/env python3
"""Runs a program under a pseudo-terminal, in a directory holding the report of an earlier run, and types
the case's answers one at a time, each once the program waits for it. The earlier report is kept as
REPORT.bak, and the screen tells it once, on a line of its own ("PROGRAM: the earlier REPORT kept as
REPORT.bak"), before the first student's result (the first RESULT on the screen); the screen less that
note is the case's standard output, the report the case's, and the exit status 0.

Usage: earlier_kept_on_terminal.py PROGRAM CASE_DIR REPORT_NAME RESULT
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "case"))
import case as cases
from terminal import start, stop, wait_for_end, wait_for_read

EARLIER_REPORT = b"\r\nThe report of an earlier run\r\nwith two lines"


def main():
    program, case, report, result = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4].encode()
    answers = cases.case_file(case, "input").splitlines(keepends=True)
    note = f"{os.path.basename(program)}: the earlier {report} kept as {report}.bak\n".encode()
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, report)
        with open(path, "wb") as f:
            f.write(EARLIER_REPORT)
        pid, fd = start(program, work)
        screen = bytearray()
        status = None
        try:
            for answer in answers:
                wait_for_read(pid, fd, screen)
                os.write(fd, answer)
            status = wait_for_end(pid, fd, screen)
        finally:
            stop(pid, fd, status)
        kept, made = cases.read_file(path + ".bak"), cases.read_file(path)
    screen = bytes(screen)
    failures = []
    at = screen.find(note)
    if at < 0 or screen.find(note, at + 1) >= 0:
        failures.append(f"{note!r} is not on the screen once")
    else:
        # The answer typed before it is not echoed: a line of its own follows the prompt or a line feed.
        if not (screen[:at].endswith(b"\n") or screen[:at].endswith(b": ")):
            failures.append(f"the note does not start a line of its own: {screen[at - 100:at + len(note)]!r}")
        first_result = screen.find(result)
        if first_result < at:
            failures.append(f"the note does not come before the first result: {screen[at - 300:at + len(note)]!r}")
        if screen[:at] + screen[at + len(note):] != cases.case_file(case, "stdout"):
            failures.append(f"the screen less the note is not the case's output: {screen[-300:]!r}")
    if kept != EARLIER_REPORT:
        failures.append(f"{report}.bak is {kept!r}, expected the earlier report")
    if made != cases.case_file(case, report):
        failures.append(f"{report} is {made!r}, expected the case's")
    if status is None or os.waitstatus_to_exitcode(status) != 0:
        failures.append(f"exit status {status if status is None else os.waitstatus_to_exitcode(status)}, expected 0")
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f"told once, on a line of its own, before the first result: {note!r}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
