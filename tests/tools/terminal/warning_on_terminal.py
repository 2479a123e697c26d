#!/usr/bin/env python3
"""Runs a program under a pseudo-terminal, standard output and standard error both on it, with a directory
in place of its report, and types a complete session's answers one line at a time, each once the program
waits for it. The warning "PROGRAM: cannot create REPORT: Is a directory" must come on the screen once,
in its place in the dialogue: after the banner and the welcome lines, never ahead of text written before
it.

At each wait and at the end, the screen with the warning and the notes on the answers taken out must be
the case's standard output so far (at the end: all of it), and the warning must come after the welcome
lines (the opening: the case's output up to the line of its first prompt). The program looks at its
report before it asks anything: the screen at the first wait must be the opening, a line feed that ends
its last line, the warning and the first prompt, in that order. After the closing lines, on a line of its
own, the report is told once more: "PROGRAM: REPORT was not written: Is a directory" (not "whole": no
byte of it was).

Usage: warning_on_terminal.py PROGRAM CASE_DIR REPORT_NAME
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "case"))
import case as cases
from terminal import start, stop, wait_for_end, wait_for_read, without_notes


def readings(screen, warning):
    """The ways to split the screen at the warning: (the dialogue before it, the dialogue after it), the
    warning taken out, and also the line feed ahead of it when that may be the warning's own. Empty when
    the screen holds no warning; raises SystemExit when it holds it more than once."""
    at = screen.find(warning)
    if at < 0:
        return []
    if screen.find(warning, at + 1) >= 0:
        raise SystemExit(f"the warning is on the screen more than once: {screen[-300:]!r}")
    before, after = screen[:at], screen[at + len(warning):]
    if before.endswith(b"\n") and not before.endswith(b"\n\n"):
        # A line feed that starts the warning on a line of its own, the dialogue's line being left open.
        return [(before[:-1], after), (before, after)]
    return [(before, after)]


def check(screen, warning, expected, opening, whole, label):
    """The screen split at the warning, (before, after), or None while no warning is shown; raises
    SystemExit unless the screen is the expected output so far (whole: all of it) with the warning, once,
    in an allowed place."""
    split = readings(screen, warning)
    if not split:
        if whole:
            raise SystemExit(f"{label}: the warning {warning!r} never came on the screen")
        if screen != expected[:len(screen)]:
            raise SystemExit(f"{label}: the screen is not the case's output so far; it ends {screen[-200:]!r}")
        return None
    for before, after in split:
        shown = before + after
        if shown == (expected if whole else expected[:len(shown)]) and len(before) >= len(opening):
            return before, after
    before, after = split[-1]
    if not expected.startswith(before):
        raise SystemExit(f"{label}: the screen before the warning is not the output so far; it ends "
                         f"{before[-200:]!r}")
    if len(before) < len(opening):
        raise SystemExit(f"{label}: the warning comes before the end of the welcome lines, after "
                         f"{before[-200:]!r}")
    raise SystemExit(f"{label}: the screen after the warning is not the rest of the case's output; it is "
                     f"{after[:200]!r}")


def main():
    program, case, report = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    answers = cases.case_file(case, "input").splitlines(keepends=True)
    expected = cases.case_file(case, "stdout")
    first_prompt = expected.rindex(b"\n", 0, cases.first_prompt_end(expected))
    opening = expected[:first_prompt]
    warning = f"{os.path.basename(program)}: cannot create {report}: Is a directory\n".encode()
    reminder = f"\n{os.path.basename(program)}: {report} was not written: Is a directory\n".encode()

    with tempfile.TemporaryDirectory() as work:
        os.mkdir(os.path.join(work, report))
        pid, fd = start(program, work)
        screen = bytearray()
        status = None
        try:
            for waits, answer in enumerate(answers, start=1):
                wait_for_read(pid, fd, screen)
                parts = check(without_notes(screen, program), warning, expected, opening, False, f"waiting for answer {waits}")
                if waits == 1 and (parts is None or parts[0] != opening):
                    raise SystemExit(f"at the first prompt the screen is not the opening, the warning and the "
                                     f"prompt: {bytes(screen[-300:])!r}")
                os.write(fd, answer)
            status = wait_for_end(pid, fd, screen)
        finally:
            stop(pid, fd, status)
    if not screen.endswith(reminder):
        raise SystemExit(f"the report is not told again after the closing lines: {bytes(screen[-200:])!r}")
    del screen[-len(reminder):]
    check(without_notes(screen, program), warning, expected, opening, True, "at the end")
    before = bytes(screen[:screen.find(warning)])
    if before != opening + b"\n":
        raise SystemExit(f"the warning does not start a line of its own after the opening: {before[-200:]!r}")
    if os.waitstatus_to_exitcode(status) != 1:
        raise SystemExit(f"exit status {os.waitstatus_to_exitcode(status)}, expected 1")
    print(f"{len(answers)} answers typed; the warning came once, after the welcome lines, in its place")
    return 0


if __name__ == "__main__":
    sys.exit(main())
