#!/usr/bin/env python3
"""Runs a program under a pseudo-terminal, types LINEs one at a time, each once the program waits for it,
then ends the input with the end-of-input key (Ctrl-D) at the next wait, if the program waits again. The
screen must show NOTE once, on a line of its own and naming no line of input (at a terminal a note follows
the line typed), before the closing lines; the exit status must be 0. With --after, NOTE must come right
after PROMPT, the prompt of the question that took the answer it tells (on the next line where the answer
was taken with no line typed after that prompt).

Usage: told_on_terminal.py [--after PROMPT] PROGRAM NOTE LINE...
       (NOTE without the program's name, which the check puts before it)
"""
import os
import sys
import tempfile
import time

from terminal import blocked_reading_input, drain, start, stop, wait_for_end, wait_for_read

END_OF_INPUT = b"\x04"


def end_of_run(pid, fd, screen):
    """Lets the program run on after the last line typed, and ends its input with Ctrl-D once it waits for
    more; returns its wait status."""
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            while drain(fd, screen, 0.05):
                pass
            return status
        drain(fd, screen, 0.05)
        if blocked_reading_input(pid):
            os.write(fd, END_OF_INPUT)
            return wait_for_end(pid, fd, screen)
    raise SystemExit("the program did not end within 10 seconds after the last line")


def main():
    args = sys.argv[1:]
    after = None
    if args[:1] == ["--after"]:
        after, args = args[1].encode(), args[2:]
    program, note, lines = os.path.abspath(args[0]), args[1], args[2:]
    told = f"{os.path.basename(program)}: {note}\n".encode()
    with tempfile.TemporaryDirectory() as work:
        pid, fd = start(program, work)
        screen = bytearray()
        status = None
        try:
            for line in lines:
                wait_for_read(pid, fd, screen)
                os.write(fd, line.encode() + b"\n")
            status = end_of_run(pid, fd, screen)
        finally:
            stop(pid, fd, status)
    screen = bytes(screen)
    at = screen.find(told)
    if at < 0 or screen.find(told, at + 1) >= 0:
        print(f"{told!r} is not on the screen once: {screen[-300:]!r}")
        return 1
    if at > 0 and screen[at - 1:at] != b"\n" and not screen[:at].endswith(b": "):
        print(f"the note does not start a line of its own: {screen[at - 100:at + len(told)]!r}")
        return 1
    if after is not None and not screen[:at].removesuffix(b"\n").endswith(after):
        print(f"the note does not follow the prompt {after!r}: {screen[at - 150:at + len(told)]!r}")
        return 1
    closing = screen.rfind(b"Thank you for using")
    if closing < at:
        print(f"the note does not come before the closing lines: {screen[-300:]!r}")
        return 1
    if os.waitstatus_to_exitcode(status) != 0:
        print(f"exit status {os.waitstatus_to_exitcode(status)}, expected 0")
        return 1
    print(f"told once, before the closing lines: {told!r}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
