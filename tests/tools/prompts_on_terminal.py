#!/usr/bin/env python3
"""Runs a program under a pseudo-terminal and types a case's answers one line at a time, each only once
the program waits for it: everything written before a read must be on the screen by then.

A read is recognised as the program sleeping on the terminal (its state in /proc) with no output left
to come. At that moment the screen must hold exactly the case's expected standard output up to the end of
a whole prompt: it ends with ": ", and what the program writes next begins a new line.

Usage: prompts_on_terminal.py PROGRAM CASE_DIR
"""
import os
import pty
import select
import sys
import tempfile
import termios
import time


def state_of(pid):
    with open(f"/proc/{pid}/stat") as f:
        return f.read().rsplit(")", 1)[1].split()[0]


def drain(fd, screen, seconds):
    """Reads what the program shows for up to `seconds`; returns False once the terminal is closed."""
    end = time.monotonic() + seconds
    while True:
        left = end - time.monotonic()
        if left <= 0:
            return True
        ready, _, _ = select.select([fd], [], [], left)
        if not ready:
            return True
        try:
            data = os.read(fd, 65536)
        except OSError:
            return False
        if not data:
            return False
        screen.extend(data)


def wait_for_read(pid, fd, screen):
    """Waits until the program blocks reading its terminal. Returns False if it ended instead."""
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        if not drain(fd, screen, 0.05):
            return False
        if state_of(pid) == "S":
            # Asleep: give any output already written a moment to arrive, then look again.
            if not drain(fd, screen, 0.2):
                return False
            if state_of(pid) == "S":
                return True
    raise SystemExit("the program neither waited for input nor ended within 10 seconds")


def main():
    program, case = os.path.abspath(sys.argv[1]), sys.argv[2]
    with open(os.path.join(case, "input"), "rb") as f:
        answers = f.read().splitlines(keepends=True)
    with open(os.path.join(case, "stdout"), "rb") as f:
        expected = f.read()
    work = tempfile.mkdtemp()
    pid, fd = pty.fork()
    if pid == 0:
        # No echo and no output translation: the screen then holds exactly what the program wrote.
        attributes = termios.tcgetattr(0)
        attributes[1] &= ~termios.OPOST
        attributes[3] &= ~termios.ECHO
        termios.tcsetattr(0, termios.TCSANOW, attributes)
        os.chdir(work)
        os.execv(program, [program])
    screen = bytearray()
    waits = 0
    for answer in answers:
        if not wait_for_read(pid, fd, screen):
            raise SystemExit("the program ended before all answers were typed")
        waits += 1
        shown = bytes(screen)
        whole_prompt = (expected.startswith(shown) and shown.endswith(b": ")
                        and expected[len(shown):len(shown) + 1] in (b"", b"\n"))
        if not whole_prompt:
            raise SystemExit(f"waiting for answer {waits} while the screen ends with {shown[-200:]!r}")
        os.write(fd, answer)
    while drain(fd, screen, 0.5):
        pass
    _, status = os.waitpid(pid, 0)
    if bytes(screen) != expected:
        raise SystemExit(f"the screen differs from the expected output; it ends with {bytes(screen[-200:])!r}")
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"exit status {os.waitstatus_to_exitcode(status)}")
    print(f"{waits} answers, each typed after its prompt was shown")
    return 0


if __name__ == "__main__":
    sys.exit(main())
