#!/usr/bin/env python3
"""Kills a program with SIGKILL while it waits at the prompt that follows a finished student: the report
must already hold, byte for byte, the case's report up to and including that student's row.

The program runs under a pseudo-terminal and the case's answers are typed one line at a time, each once the
program waits for it. For i = 0, 1, ... up to the number of students, a run is killed at the i-th time
the program waits at FOLLOWING_PROMPT (i = 0: at its first question), and its report must then be the
case's report cut after the header and i rows.

Usage: killed_after_student.py PROGRAM CASE_DIR REPORT_NAME FOLLOWING_PROMPT
"""
import os
import signal
import sys
import tempfile

from terminal import start, wait_for_read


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
