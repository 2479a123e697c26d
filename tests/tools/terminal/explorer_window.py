#!/usr/bin/env python3
"""Starts a program as Explorer does, through a stand-in built as explorer.exe (the parent the program looks
for), on the Windows console that the emulator (wine) gives a program started on a terminal, as
console_ctrl_z.py sets it up, and runs a case's session there in one of these ways:

  enter         types the case's answers, then Ctrl-Z and Enter, which end the input, and one more line
                in the same breath: the closing lines must be followed by a blank line and "Press Enter to
                close this window.", and the program must wait there, the line typed ahead not counting,
                until a new Enter ends it with status 0.
  ctrl-z        the same, but Ctrl-Z and Enter end the wait, as the end of input.
  answers-file  the case's answers from a file on standard input, standard output the console: the
                program must not ask, and end by itself with status 0.

In every way the report must be exactly the case's. The case's input must stop where the program waits
for more.

Usage: explorer_window.py WAY STAND_IN PROGRAM CASE_DIR REPORT_NAME EMULATOR...
"""
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "case"))
import case as cases
from console_ctrl_z import check_report, drain, start, start_shown, told
from console_typed import ESCAPE, wait_end

PROMPT = b"Press Enter to close this window."


def shown(screen):
    """The text on the screen, without the console's escapes and carriage returns."""
    return ESCAPE.sub(b"", bytes(screen)).replace(b"\r", b"")


def wait_shown(fd, screen, text, seconds):
    """Waits until the screen ends with `text`; False if it does not within `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if shown(screen).endswith(text):
            return True
        if not drain(fd, screen, 0.1):
            return False
    return shown(screen).endswith(text)


def main():
    way, stand_in, program = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    case, report = sys.argv[4], sys.argv[5]
    emulator = sys.argv[6:]
    answers_text = cases.case_file(case, "input")
    closing = cases.case_file(case, "stdout").rstrip(b"\n").split(b"\n")[-1]
    expected_report = cases.case_file(case, report)

    problems = []
    with tempfile.TemporaryDirectory() as work, tempfile.TemporaryDirectory() as given:
        answers_file = None
        if way == "answers-file":
            answers_file = os.path.join(given, "answers.txt")
            with open(answers_file, "wb") as f:
                f.write(answers_text)
        pid, fd, screen = start_shown(lambda: start(emulator + [stand_in, program], work, answers_file))
        if way != "answers-file":
            for answer in answers_text.splitlines():
                os.write(fd, answer + b"\r")
                time.sleep(0.05)
            # The line after Ctrl-Z reaches the console with it, before the program asks.
            os.write(fd, b"\x1a\rtyped ahead\r")
            if not wait_shown(fd, screen, closing + b"\n\n" + PROMPT, 20):
                print(f"no question after the closing lines; the screen ends {bytes(screen[-300:])!r}")
                os.kill(pid, 9)
                os.waitpid(pid, 0)
                return 1
            if wait_end(pid, fd, screen, 1.5) is not None:
                print(f"the program ended without a new Enter; the screen ends {bytes(screen[-300:])!r}")
                return 1
            os.write(fd, b"\x1a\r" if way == "ctrl-z" else b"\r")
        status = wait_end(pid, fd, screen, 20)
        if status is None:
            os.kill(pid, 9)
            os.waitpid(pid, 0)
            print(f"the program did not end; the screen ends {bytes(screen[-300:])!r}")
            return 1
        os.close(fd)

        if status != 0:
            problems.append(f"exit status {status}, expected 0")
        if way == "answers-file":
            if PROMPT in shown(screen):
                problems.append(f"asked for Enter with its answers from a file: {bytes(screen[-300:])!r}")
            if not shown(screen).rstrip(b"\n").endswith(closing):
                problems.append(f"no closing lines; the screen ends {bytes(screen[-300:])!r}")
        check_report(work, report, expected_report, problems)
    return told(problems)


if __name__ == "__main__":
    sys.exit(main())
