#!/usr/bin/env python3
"""Runs a program under a pseudo-terminal, with a directory in place of its report, and types a case's
answers one line at a time up to line LINE, which is typed without Enter and ended with the end-of-input
key (Ctrl-D) instead; a second Ctrl-D ends the input. The report is made right after that answer, and
fails: the warning "PROGRAM: cannot create REPORT: Is a directory" must start a line of its own, as the
answer typed on the screen left its line open. Apart from that line feed and the warning, the screen is
the case's standard output (the terminal does not echo here, and the end of input ends the session as the
case's last answer does), and the exit status is 1.

Usage: warning_after_unended_answer.py PROGRAM CASE_DIR REPORT_NAME LINE
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "case"))
import case as cases
from terminal import start, stop, wait_for_end, wait_for_read

END_OF_INPUT = b"\x04"


def main():
    program, case, report, line = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3], int(sys.argv[4])
    answers = cases.case_file(case, "input").splitlines(keepends=True)[:line]
    expected = cases.case_file(case, "stdout")
    warning = f"{os.path.basename(program)}: cannot create {report}: Is a directory\n".encode()
    with tempfile.TemporaryDirectory() as work:
        os.mkdir(os.path.join(work, report))
        pid, fd = start(program, work)
        screen = bytearray()
        status = None
        try:
            for answer in answers[:-1]:
                wait_for_read(pid, fd, screen)
                os.write(fd, answer)
            wait_for_read(pid, fd, screen)
            shown = len(screen)
            os.write(fd, answers[-1].rstrip(b"\n") + END_OF_INPUT)
            os.write(fd, END_OF_INPUT)
            status = wait_for_end(pid, fd, screen)
        finally:
            stop(pid, fd, status)
    screen = bytes(screen)
    wanted = expected[:shown] + b"\n" + warning + expected[shown:]
    if screen != wanted:
        at = next((i for i, (a, b) in enumerate(zip(screen, wanted)) if a != b), min(len(screen), len(wanted)))
        print(f"the screen differs at byte {at}: {screen[max(0, at - 100):at + 100]!r}, expected "
              f"{wanted[max(0, at - 100):at + 100]!r}")
        return 1
    if os.waitstatus_to_exitcode(status) != 1:
        print(f"exit status {os.waitstatus_to_exitcode(status)}, expected 1")
        return 1
    print(f"answer {line} ended without Enter: the warning started a line of its own")
    return 0


if __name__ == "__main__":
    sys.exit(main())
