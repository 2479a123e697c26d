#!/usr/bin/env python3
"""Kills a program with SIGKILL while it waits at the prompt that follows a finished student: the report
must already hold, byte for byte, the case's report up to and including that student's row.

The program runs under a pseudo-terminal and the case's answers are typed one line at a time, each once the
program waits for it. For i = 0, 1, ... up to the number of students, a run is killed at the i-th time
the program waits at FOLLOWING_PROMPT (i = 0: at its first question), and its report must then be the
case's report cut after the header and i rows.

A wait is recognised as the program blocked in a read of its standard input (/proc/PID/syscall) after it
has shown something new that ends with ": ".

Usage: killed_after_student.py PROGRAM CASE_DIR REPORT_NAME FOLLOWING_PROMPT
"""
import os
import platform
import pty
import select
import signal
import sys
import tempfile
import termios
import time

READ_SYSCALL = {"x86_64": "0", "aarch64": "63"}.get(platform.machine())


def blocked_reading_input(pid):
    try:
        with open(f"/proc/{pid}/syscall") as f:
            fields = f.read().split()
        if READ_SYSCALL is not None:
            return fields[:2] == [READ_SYSCALL, "0x0"]
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "S"
    except (OSError, IndexError):
        return False


def drain(fd, screen, seconds):
    """Adds what the program shows within `seconds` to `screen`; returns False once the terminal is closed."""
    ready, _, _ = select.select([fd], [], [], seconds)
    if not ready:
        return True
    try:
        data = os.read(fd, 65536)
    except OSError:
        return False
    screen.extend(data)
    return bool(data)


def wait_for_read(pid, fd, screen):
    """Waits until the program, having shown more than `screen` held, waits for its next answer."""
    before = len(screen)
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        if not drain(fd, screen, 0.01):
            raise SystemExit("the program ended before all answers were typed")
        if len(screen) > before and screen.endswith(b": ") and blocked_reading_input(pid):
            # Still blocked a moment later with nothing more shown: it is waiting for the answer.
            shown = len(screen)
            if drain(fd, screen, 0.02) and len(screen) == shown and blocked_reading_input(pid):
                return
    raise SystemExit(f"the program did not wait for an answer within 10 seconds; the screen ends {bytes(screen[-200:])!r}")


def start(program, work):
    pid, fd = pty.fork()
    if pid == 0:
        # No echo and no output translation: the screen then holds exactly what the program wrote.
        attributes = termios.tcgetattr(0)
        attributes[1] &= ~termios.OPOST
        attributes[3] &= ~termios.ECHO
        termios.tcsetattr(0, termios.TCSANOW, attributes)
        os.chdir(work)
        os.execv(program, [program])
    return pid, fd


def report_killed_at(program, answers, report, following, students):
    """Runs the program until it waits at `following` for the `students`-th time (or at its first question
    when 0) and kills it there; returns the report it left and the screen."""
    with tempfile.TemporaryDirectory() as work:
        pid, fd = start(program, work)
        screen = bytearray()
        def there():
            return students == 0 or (screen.count(following) == students and screen.endswith(following))

        try:
            wait_for_read(pid, fd, screen)
            for answer in answers:
                if there():
                    break
                os.write(fd, answer)
                wait_for_read(pid, fd, screen)
            if not there():
                raise SystemExit(f"the program never waited at {following!r} for the {students}th time")
        finally:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
            os.close(fd)
        path = os.path.join(work, report)
        return (read(path) if os.path.exists(path) else None), bytes(screen)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    program, case, report = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    following = sys.argv[4].encode()
    answers = read(os.path.join(case, "input")).splitlines(keepends=True)
    expected_stdout = read(os.path.join(case, "stdout"))
    expected_report = read(os.path.join(case, report))
    lines = expected_report.split(b"\r\n")  # the empty first line, the header, the rule, then the rows
    students = len(lines) - 3
    failures = 0
    for finished in range(students + 1):
        kept, screen = report_killed_at(program, answers, report, following, finished)
        expected = b"\r\n".join(lines[:3 + finished])
        if not expected_stdout.startswith(screen):
            print(f"killed after {finished} students: the screen is not the case's output so far: {screen[-200:]!r}")
            failures += 1
        if kept != expected:
            print(f"killed after {finished} students: {report} is {kept!r}, expected {expected!r}")
            failures += 1
    if failures:
        return 1
    print(f"killed after each of 0 to {students} students: {report} held every finished row")
    return 0


if __name__ == "__main__":
    sys.exit(main())
