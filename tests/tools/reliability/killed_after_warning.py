#!/usr/bin/env python3
"""Kills a program with SIGKILL right after it has shown the dialogue before a warning: the report must
already hold the row of every student (or record) that the screen shows as finished.

The case's answers come from a file, so the program never waits for input and writes its console out
only when it must; the warning is the note on an answer not taken. Standard error is a pipe filled to the
brim beforehand, so that the program blocks in writing the warning, after the console written out before
it; there it is killed. A finished student shows as FOLLOWING_PROMPT on the screen. The report must be the
case's report cut after its header and at least that many rows.

Usage: killed_after_warning.py PROGRAM CASE_DIR REPORT_NAME FOLLOWING_PROMPT
"""
import fcntl
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "case"))
import case as cases

WRITE_SYSCALL = "1"  # x86_64
F_SETPIPE_SZ = 1031


def blocked_writing_error(pid):
    try:
        with open(f"/proc/{pid}/syscall") as f:
            return f.read().split()[:2] == [WRITE_SYSCALL, "0x2"]
    except OSError:
        return False


def full_pipe():
    """A pipe whose buffer is already full: a write to it waits until the other end is read."""
    read_end, write_end = os.pipe()
    size = fcntl.fcntl(write_end, F_SETPIPE_SZ, 4096)
    os.set_blocking(write_end, False)
    try:
        while True:
            os.write(write_end, b"x" * size)
    except BlockingIOError:
        pass
    os.set_blocking(write_end, True)
    return read_end, write_end


def main():
    program, case, report = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    following = sys.argv[4].encode()
    expected_stdout = cases.case_file(case, "stdout")
    lines = cases.case_file(case, report).split(b"\r\n")  # the empty first line, the header, the rule, the rows
    if os.uname().machine != "x86_64":
        print("skipped: the wait in a write is recognised on x86_64 only")
        return 77
    with tempfile.TemporaryDirectory() as work:
        answers = os.path.join(work, "answers")
        with open(answers, "wb") as f:
            f.write(cases.case_file(case, "input"))
        error_read, error_write = full_pipe()
        with open(answers, "rb") as stdin:
            child = subprocess.Popen([program], cwd=work, stdin=stdin, stdout=subprocess.PIPE, stderr=error_write)
        os.close(error_write)
        try:
            deadline = time.monotonic() + 10
            while not blocked_writing_error(child.pid):
                if child.poll() is not None or time.monotonic() > deadline:
                    print("the program never waited to write its warning")
                    return 1
                time.sleep(0.01)
        finally:
            child.send_signal(signal.SIGKILL)
            screen = child.stdout.read()
            child.wait()
            os.close(error_read)
        kept = cases.read_file(os.path.join(work, report), b"")
    shown = screen.count(following)
    if not expected_stdout.startswith(screen) or shown == 0:
        print(f"the screen is not the case's output up to a finished student: {screen[-300:]!r}")
        return 1
    rows = [b"\r\n".join(lines[:3 + n]) for n in range(shown, len(lines) - 2)]
    if kept not in rows:
        print(f"the screen shows {shown} finished, but {report} is {kept!r}; expected {rows[0]!r} at least")
        return 1
    print(f"killed after a warning: the screen showed {shown} finished, and {report} held them")
    return 0


if __name__ == "__main__":
    sys.exit(main())
