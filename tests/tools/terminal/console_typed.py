#!/usr/bin/env python3
"""Runs a case's session on a Windows console, the one that the emulator (wine) gives a program started on
a terminal, as console_ctrl_z.py sets it up, in one of these ways:

  unicode       types the case's answers, UTF-8 text with letters beyond ASCII; the report must hold them
                as UTF-8, exactly as the case's report, and the screen must show each result line as
                the case's standard output has it, but for characters beyond the Basic Multilingual
                Plane, which wine's console draws as two U+FFFD each (its echo of a typed one as well).
  answers-file  the same answers from a file on standard input, standard output the console: the same.
  ctrl-c        types the case's answers, then Ctrl-C where the program waits for more: the program must
                stop at once with the status STATUS_CONTROL_C_EXIT, without its closing lines, and leave
                exactly the case's report (every finished row, none for a student not finished). Wine
                hands a program Ctrl-C only as the signal SIGINT that a terminal sends: it is sent to the
                program alone, as its console (another process of wine's) would take it too.
  ctrl-c-read   the same, but the terminal passes Ctrl-C to wine's console as a key: wine then only cuts
                the console read short (no Ctrl-C handler runs). The program must not take that for the
                end of input; Ctrl-Z and Enter then end it, as in console_ctrl_z.py.

Usage: console_typed.py WAY PROGRAM CASE_DIR REPORT_NAME EMULATOR...
"""
import os
import re
import signal
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "case"))
import case as cases
from console_ctrl_z import check_report, drain, start, start_shown, told, wait_still

STATUS_CONTROL_C_EXIT = 0xC000013A


ESCAPE = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]")


def wait_for_last_prompt(fd, screen, stdout):
    """Waits until the screen shows the last prompt of the case's standard output as often as it has it,
    the program then waiting there for more; False if it does not within 20 seconds."""
    dialogue = stdout[:[m.start() for m in re.finditer(rb"\n\n+", stdout)][-1]]
    prompt = dialogue.rsplit(b"\n", 1)[-1].rstrip()
    times = dialogue.count(prompt)
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        if ESCAPE.sub(b"", bytes(screen)).count(prompt) >= times:
            return wait_still(fd, screen)
        if not drain(fd, screen, 0.1):
            return False
    return False


def wait_end(pid, fd, screen, seconds):
    """The program's exit status once it has ended, within `seconds`; None if it has not."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        still_open = drain(fd, screen, 0.1)
        finished, waited = os.waitpid(pid, 0 if not still_open else os.WNOHANG)
        if finished:
            drain(fd, screen, 0.2)
            return os.waitstatus_to_exitcode(waited)
    return None


def result_lines(stdout):
    """The lines of the case's standard output that show a student's names, as the console shows them."""
    lines = [line for line in stdout.split(b"\n") if line.startswith(b"The average grade for ")]
    shown = []
    for line in lines:
        text = line.decode()
        shown.append("".join(c if ord(c) < 0x10000 else "\ufffd\ufffd" for c in text).encode())
    return shown


def main():
    way, program, case, report = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3], sys.argv[4]
    emulator = sys.argv[5:]
    # The case's files, recipes built.
    answers_text = cases.case_file(case, "input")
    answers = answers_text.splitlines()
    stdout = cases.case_file(case, "stdout")
    expected_report = cases.case_file(case, report)
    thank_you = stdout.rstrip(b"\n").split(b"\n")[-2].rstrip()

    problems = []
    with tempfile.TemporaryDirectory() as work, tempfile.TemporaryDirectory() as given:
        answers_file = None
        if way == "answers-file":
            answers_file = os.path.join(given, "answers.txt")
            with open(answers_file, "wb") as f:
                f.write(answers_text)
        pid, fd, screen = start_shown(lambda: start(emulator + [program], work, answers_file))
        if way != "answers-file":
            for answer in answers:
                os.write(fd, answer + b"\r")
                time.sleep(0.05)
        if way in ("ctrl-c", "ctrl-c-read"):
            if not wait_for_last_prompt(fd, screen, stdout):
                print(f"the program did not come to its last prompt; the screen ends {bytes(screen[-300:])!r}")
                return 1
            typed_at = len(screen)
            if way == "ctrl-c":
                os.kill(pid, signal.SIGINT)
            else:
                os.write(fd, b"\x03")
            if way == "ctrl-c-read":
                if wait_end(pid, fd, screen, 1.5) is not None:
                    print(f"the program ended at Ctrl-C; the screen ends {bytes(screen[-300:])!r}")
                    return 1
                os.write(fd, b"\x1a\r")
        status = wait_end(pid, fd, screen, 20)
        if status is None:
            os.kill(pid, 9)
            os.waitpid(pid, 0)
            print(f"the program did not end; the screen ends {bytes(screen[-300:])!r}")
            return 1
        os.close(fd)

        if way == "ctrl-c":
            if status != STATUS_CONTROL_C_EXIT & 0xFF:
                problems.append(f"exit status {status}, expected {STATUS_CONTROL_C_EXIT & 0xFF}")
            if thank_you in screen[typed_at:]:
                problems.append(f"closing lines after Ctrl-C; the screen ends {bytes(screen[-300:])!r}")
        else:
            if status != 0:
                problems.append(f"exit status {status}, expected 0")
            if thank_you not in screen:
                problems.append(f"no closing lines; the screen ends {bytes(screen[-300:])!r}")
        if way in ("unicode", "answers-file"):
            for line in result_lines(stdout):
                if line not in screen:
                    problems.append(f"not on the screen: {line!r}; it shows {bytes(screen[-400:])!r}")
        check_report(work, report, expected_report, problems)
    return told(problems)


if __name__ == "__main__":
    sys.exit(main())
