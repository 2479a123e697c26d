#!/usr/bin/env python3
"""Runs a program under a pseudo-terminal and types a case's answers one line at a time, each only once
the program waits for it: everything written before a read must be on the screen by then.

At each wait the screen, less the notes on the answers, must hold exactly the case's expected standard
output up to the end of a whole prompt: it ends with ": ", and what the program writes next begins a new
line. At the end the screen must be the whole expected output, and the exit status 0.

Usage: prompts_on_terminal.py PROGRAM CASE_DIR
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "case"))
import case as cases
from terminal import start, wait_for_end, wait_for_read, without_notes


def main():
    program, case = os.path.abspath(sys.argv[1]), sys.argv[2]
    answers = cases.case_file(case, "input").splitlines(keepends=True)
    expected = cases.case_file(case, "stdout")
    with tempfile.TemporaryDirectory() as work:
        pid, fd = start(program, work)
        screen = bytearray()
        for waits, answer in enumerate(answers, start=1):
            wait_for_read(pid, fd, screen)
            shown = without_notes(screen, program)
            whole_prompt = (expected.startswith(shown) and shown.endswith(b": ")
                            and expected[len(shown):len(shown) + 1] in (b"", b"\n"))
            if not whole_prompt:
                raise SystemExit(f"waiting for answer {waits} while the screen ends with {shown[-200:]!r}")
            os.write(fd, answer)
        status = wait_for_end(pid, fd, screen)
        os.close(fd)
    if without_notes(screen, program) != expected:
        raise SystemExit(f"the screen differs from the expected output; it ends with {bytes(screen[-200:])!r}")
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"exit status {os.waitstatus_to_exitcode(status)}")
    print(f"{len(answers)} answers, each typed after its prompt was shown whole")
    return 0


if __name__ == "__main__":
    sys.exit(main())
