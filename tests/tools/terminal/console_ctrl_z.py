#!/usr/bin/env python3
"""Types a case's answers on a Windows console, then Ctrl-Z and Enter, which must end the input there as
the end of a file does: the program must then end by itself with status 0, show its closing lines and
leave exactly the case's report. The case's input must stop where the program waits for more, so that
only Ctrl-Z can end the run.

The console is the one that the emulator (wine) gives a program started on a terminal: a pseudo-terminal
here, whose own line discipline is told to pass Ctrl-Z through instead of suspending the program. That
console draws the screen with terminal escapes of its own, so the screen is not compared byte for byte.

Usage: console_ctrl_z.py PROGRAM CASE_DIR REPORT_NAME EMULATOR...
"""
import os
import pty
import select
import sys
import tempfile
import termios
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "case"))
import case as cases


def drain(fd, screen, seconds):
    """Adds what is shown within `seconds` to `screen`; returns False once the terminal is closed."""
    deadline = time.monotonic() + seconds
    while (left := deadline - time.monotonic()) > 0:
        ready, _, _ = select.select([fd], [], [], left)
        if not ready:
            break
        try:
            data = os.read(fd, 65536)
        except OSError:
            return False
        if not data:
            return False
        screen.extend(data)
    return True


def check_report(work, report, expected, problems):
    """Adds to `problems` how the report left in `work` differs from `expected`, if it does."""
    path = os.path.join(work, report)
    kept = open(path, "rb").read() if os.path.exists(path) else None
    if kept != expected:
        problems.append(f"{report}: expected {expected!r}, got {kept!r}")


def told(problems):
    """Prints each of `problems`; returns the exit status of the test."""
    for problem in problems:
        print(problem)
    return 1 if problems else 0


def start(command, work, answers_file=None):
    """Starts `command` on a new terminal in `work`, standard input the terminal or `answers_file`; Ctrl-Z
    and Ctrl-C pass to the program as keys."""
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(work)
        attributes = termios.tcgetattr(0)
        attributes[3] &= ~termios.ISIG
        termios.tcsetattr(0, termios.TCSANOW, attributes)
        if answers_file:
            os.dup2(os.open(answers_file, os.O_RDONLY), 0)
        # Wine's console takes the terminal's bytes in the locale's character set.
        os.environ["LC_ALL"] = "C.UTF-8"
        os.execvp(command[0], command)
    return pid, fd


def wait_still(fd, screen):
    """Waits until the screen holds still a moment once it shows something (the program waiting for its
    answer); returns False if the terminal closes."""
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        shown = len(screen)
        if not drain(fd, screen, 0.3):
            return False
        if shown and len(screen) == shown:
            return True
    return True


def start_shown(starting):
    """Starts the program by `starting()` (which gives its pid and terminal) and waits until it shows its
    first question; starts it again when the emulator did not start it at all (the terminal closed with
    nothing shown and status 1, as case.run_started tells), twice at most. Returns pid, fd and screen."""
    for attempt in range(cases.EMULATOR_STARTS):
        pid, fd = starting()
        screen = bytearray()
        if wait_still(fd, screen) or screen:
            break
        _, waited = os.waitpid(pid, 0)
        os.close(fd)
        if os.waitstatus_to_exitcode(waited) != 1:
            raise SystemExit(f"the program ended at once, status {os.waitstatus_to_exitcode(waited)}")
    else:
        raise SystemExit("the emulator did not start the program")
    return pid, fd, screen


def main():
    program, case, report = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    emulator = sys.argv[4:]
    answers = cases.case_file(case, "input").splitlines()
    thank_you = cases.case_file(case, "stdout").rstrip(b"\n").split(b"\n")[-2].rstrip()
    expected_report = cases.case_file(case, report)

    with tempfile.TemporaryDirectory() as work:
        pid, fd, screen = start_shown(lambda: start(emulator + [program], work))
        for answer in answers:
            os.write(fd, answer + b"\r")
        typed_at = len(screen)
        os.write(fd, b"\x1a\r")
        status = None
        deadline = time.monotonic() + 20
        while status is None and time.monotonic() < deadline:
            still_open = drain(fd, screen, 0.1)
            finished, waited = os.waitpid(pid, 0 if not still_open else os.WNOHANG)
            if finished:
                status = waited
        if status is None:
            os.kill(pid, 9)
            os.waitpid(pid, 0)
            print(f"the program did not end after Ctrl-Z; the screen ends {bytes(screen[-300:])!r}")
            return 1
        drain(fd, screen, 0.2)
        os.close(fd)

        problems = []
        if os.waitstatus_to_exitcode(status) != 0:
            problems.append(f"exit status {os.waitstatus_to_exitcode(status)}, expected 0")
        if thank_you not in screen[typed_at:]:
            problems.append(f"no closing lines after Ctrl-Z; the screen ends {bytes(screen[-300:])!r}")
        check_report(work, report, expected_report, problems)
    return told(problems)


if __name__ == "__main__":
    sys.exit(main())
