#!/usr/bin/env python3
"""Runs a program with its standard output a pipe whose reader closes it early: the program must not be
killed (SIGPIPE) but go on to the end of the dialogue, with exactly one warning on standard error, exit
status 1, and the case's report written in full.

The reader goes at three moments, each chosen so that the program has more to write after it:
  before the start          the pipe has no reader at all: the first write fails
  at the first prompt       no answer is given until the reader has read the output up to the end of
                            the first prompt and closed the pipe: the program waits for its first answer meanwhile, and
                            writes the rest only after it
  amid a long output        every answer ready at once; the reader reads the first 300 bytes and closes
                            the pipe. Until then the program can have written at most those bytes and a
                            pipe's capacity; only a case whose output is longer than that is run this way
The bytes read must be the case's standard output so far.

Usage: stdout_reader_gone.py PROGRAM CASE_DIR REPORT_NAME [EMULATOR...]
"""
import fcntl
import os
import select
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "case"))
import case as cases

AMID = 300


def feed(fd, answers):
    try:
        while answers:
            answers = answers[os.write(fd, answers):]
    except BrokenPipeError:
        pass
    finally:
        os.close(fd)


def read_exactly(fd, size):
    """The first `size` bytes from `fd`, or fewer if it ends or 20 seconds pass."""
    got = b""
    deadline = time.monotonic() + 20
    while len(got) < size and time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], 0.1)
        if ready:
            data = os.read(fd, size - len(got))
            if not data:
                break
            got += data
    return got


def run(program, answers, report, close_after):
    """Runs the program, its output's reader gone after `close_after` bytes (None: before the start),
    every answer given only once the reader has gone. Returns (bytes read, stderr, status, report)."""
    with tempfile.TemporaryDirectory() as work:
        output_read, output_write = os.pipe()
        input_read, input_write = os.pipe()
        if close_after is None:
            os.close(output_read)
        process = subprocess.Popen(program, stdin=input_read, stdout=output_write, stderr=subprocess.PIPE,
                                   cwd=work)
        os.close(output_write)
        os.close(input_read)
        shown = b""
        feeder = threading.Thread(target=feed, args=(input_write, answers))
        try:
            if close_after == AMID:
                feeder.start()
            if close_after is not None:
                shown = read_exactly(output_read, close_after)
                os.close(output_read)
            if close_after != AMID:
                feeder.start()
            _, stderr = process.communicate(timeout=20)
        except subprocess.TimeoutExpired:
            process.kill()
            _, stderr = process.communicate()
            stderr += b"(did not end within 20 seconds)"
        finally:
            if feeder.ident is not None:
                feeder.join()
        path = os.path.join(work, report)
        kept = cases.read_file(path) if os.path.isfile(path) else None
        return shown, stderr, process.returncode, kept


def pipe_capacity():
    read_end, write_end = os.pipe()
    try:
        return fcntl.fcntl(write_end, getattr(fcntl, "F_GETPIPE_SZ", 1032))
    finally:
        os.close(read_end)
        os.close(write_end)


def main():
    # The program is started through the emulator, when one is given.
    program, case, report = sys.argv[4:] + [os.path.abspath(sys.argv[1])], sys.argv[2], sys.argv[3]
    answers = cases.case_file(case, "input")
    expected_stdout = cases.case_file(case, "stdout")
    expected_report = cases.case_file(case, report)
    warning = f"{os.path.splitext(os.path.basename(sys.argv[1]))[0]}: cannot write standard output: Broken pipe\n".encode()

    moments = [("before the start", None), ("at the first prompt", cases.first_prompt_end(expected_stdout))]
    if len(expected_stdout) > AMID + pipe_capacity():
        moments.append((f"after {AMID} of {len(expected_stdout)} bytes", AMID))
    failures = 0
    for label, close_after in moments:
        shown, stderr, status, kept = run(program, answers, report, close_after)
        problems = []
        if close_after is not None and shown != expected_stdout[:close_after]:
            problems.append(f"read {shown[-100:]!r}, not the case's output so far")
        # The notes on the answers come as always; only the warning is the reader's going.
        if cases.split_notes(stderr)[1] != warning:
            problems.append(f"standard error is {stderr!r}, expected {warning!r}")
        if status != 1:
            problems.append(f"exit status {status}, expected 1")
        if kept != expected_report:
            problems.append(f"{report} is {'missing' if kept is None else f'{len(kept)} bytes'}, not the "
                            f"case's {len(expected_report)} bytes")
        for problem in problems:
            print(f"reader gone {label}: {problem}")
        failures += len(problems)
    if failures:
        return 1
    print(f"reader gone {', '.join(label for label, _ in moments)}: one warning, status 1, {report} whole")
    return 0


if __name__ == "__main__":
    sys.exit(main())
