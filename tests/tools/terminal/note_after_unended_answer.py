#!/usr/bin/env python3
"""Runs a program under a pseudo-terminal and types a case's answers one line at a time up to line LINE,
which is typed without Enter and ended with the end-of-input key (Ctrl-D) instead; a second Ctrl-D ends
the input. That answer is one the program tells of (the case's standard error has a note for its line):
the note must come right after it and start a line of its own, as the answer typed on the screen left
its line open. Apart from that line feed and the notes, the screen is the case's standard output (the
terminal does not echo here, and the end of input ends the session as the case's last answer does), and
the exit status is 0.

Usage: note_after_unended_answer.py PROGRAM CASE_DIR LINE
"""
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "case"))
import case as cases
from terminal import start, stop, wait_for_end, wait_for_read, without_notes

END_OF_INPUT = b"\x04"


def main():
    program, case, line = os.path.abspath(sys.argv[1]), sys.argv[2], int(sys.argv[3])
    answers = cases.case_file(case, "input").splitlines(keepends=True)[:line]
    expected = cases.case_file(case, "stdout")
    name = os.path.basename(program).encode()
    # At a terminal a note names no line: the case's, from a file, names it.
    told = re.search(rb"^" + re.escape(name) + rb": line " + str(line).encode() + rb": ([^\n]*\n)",
                     cases.case_file(case, "stderr", b""), re.M)
    if not told:
        raise SystemExit(f"the case tells nothing of line {line}")
    note = name + b": " + told.group(1)
    with tempfile.TemporaryDirectory() as work:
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
    before, after = bytes(screen[:shown]), bytes(screen[shown:])
    if not after.startswith(b"\n" + note):
        print(f"after the answer typed without Enter the screen shows {after[:200]!r}, expected a line feed and {note!r}")
        return 1
    if without_notes(before, program) + after[1 + len(note):] != expected:
        print(f"the screen less the notes is not the case's output; it ends with {bytes(screen[-200:])!r}")
        return 1
    if os.waitstatus_to_exitcode(status) != 0:
        print(f"exit status {os.waitstatus_to_exitcode(status)}, expected 0")
        return 1
    print(f"answer {line} ended without Enter: its note started a line of its own")
    return 0


if __name__ == "__main__":
    sys.exit(main())
