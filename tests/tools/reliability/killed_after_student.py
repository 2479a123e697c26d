#!/usr/bin/env python3
"""Kills a program with SIGKILL while it waits at the prompt that follows a finished student: the report
must already hold, byte for byte, the case's report up to and including that student's row.

The program runs under a pseudo-terminal, in a directory holding the report of an earlier run, and the
case's answers are typed one line at a time, each once the program waits for it; they are not echoed, so
the screen holds only what the program wrote. For i = 0, 1, ... up to the number of students, a run is
killed at the i-th time the screen ends with FOLLOWING_PROMPT while the program waits (i = 0: at its first
question), and its report must then be the case's report cut after the header and i rows; killed before
any student is finished, the program, which makes its report with the first finished row, leaves the
earlier report untouched and makes no NAME.bak; killed after, it has kept the earlier report whole as
NAME.bak, and left no copy of it half made.

Usage: killed_after_student.py PROGRAM CASE_DIR REPORT_NAME FOLLOWING_PROMPT
"""
import os
import signal
import sys
import tempfile

# The case runner, and the pseudo-terminal where it is used, are tools of their own folders.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "case"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "terminal"))
import case as cases
from terminal import start, wait_for_read, without_notes

EARLIER_REPORT = b"\r\nThe report of an earlier run\r\nwith two lines"


def report_killed_at(program, answers, report, following, students):
    """Runs the program until it waits at `following` for the `students`-th time (or at its first question
    when 0) and kills it there; returns the report it left, its NAME.bak, whether a copy for NAME.bak is
    left, and the screen."""
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, report)
        with open(path, "wb") as f:
            f.write(EARLIER_REPORT)
        pid, fd = start(program, work)
        screen = bytearray()
        def there():
            # The note of the earlier report kept stands between the record's last prompt and the next.
            shown = without_notes(screen, program)
            return students == 0 or (shown.count(following) == students and shown.endswith(following))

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
        return (cases.read_file(path), cases.read_file(path + ".bak"), os.path.lexists(path + ".bak.tmp"),
                without_notes(screen, program))



def main():
    arguments = sys.argv[1:]
    program, case, report = os.path.abspath(arguments[0]), arguments[1], arguments[2]
    following = arguments[3].encode()
    answers = cases.case_file(case, "input").splitlines(keepends=True)
    expected_stdout = cases.case_file(case, "stdout")
    expected_report = cases.case_file(case, report)
    lines = expected_report.split(b"\r\n")  # the empty first line, the header, the rule, then the rows
    students = len(lines) - 3
    failures = 0
    for finished in range(students + 1):
        kept, backup, copy_left, screen = report_killed_at(program, answers, report, following, finished)
        expected = EARLIER_REPORT if finished == 0 else b"\r\n".join(lines[:3 + finished])
        expected_backup = None if finished == 0 else EARLIER_REPORT
        if backup != expected_backup or copy_left:
            print(f"killed after {finished} students: {report}.bak is {backup!r}, expected {expected_backup!r}"
                  f"{', and its copy is left' if copy_left else ''}")
            failures += 1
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
