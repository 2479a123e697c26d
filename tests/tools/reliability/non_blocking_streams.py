#!/usr/bin/env python3
"""Runs a program with standard input and standard output left non-blocking by whoever started it: the
answers arrive a line at a time, and standard output is read slowly, so that the program finds input not
yet there and output full, and must wait for both instead of taking them as the end or as a failure.
Standard output, the report, standard error and the exit status must be exactly the case's.

Usage: non_blocking_streams.py PROGRAM CASE_DIR REPORT_NAME [EMULATOR...]
"""
import fcntl
import os
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "case"))
import case as cases



def main():
    # The program is started through the emulator, when one is given.
    program, case, report = sys.argv[4:] + [os.path.abspath(sys.argv[1])], sys.argv[2], sys.argv[3]
    answers = cases.case_file(case, "input").splitlines(keepends=True)
    expected_stdout = cases.case_file(case, "stdout")
    expected_report = cases.case_file(case, report)
    expected_stderr = cases.case_file(case, "stderr", b"")

    in_read, in_write = os.pipe()
    out_read, out_write = os.pipe()
    os.set_blocking(in_read, False)
    os.set_blocking(out_write, False)
    # The smallest pipe there is, so that a block of output fills it.
    fcntl.fcntl(out_write, getattr(fcntl, "F_SETPIPE_SZ", 1031), 4096)
    with tempfile.TemporaryDirectory() as work:
        process = subprocess.Popen(program, stdin=in_read, stdout=out_write, stderr=subprocess.PIPE, cwd=work)
        os.close(in_read)
        os.close(out_write)

        def type_answers():
            try:
                # Most answers at once, so that output piles up beyond what the pipe holds; then the last
                # few a line at a time, so that the program finds its input not yet there.
                os.write(in_write, b"".join(answers[:-5]))
                for answer in answers[-5:]:
                    time.sleep(0.05)
                    os.write(in_write, answer)
            except BrokenPipeError:
                pass  # the program needed no more answers
            finally:
                os.close(in_write)

        typist = threading.Thread(target=type_answers)
        typist.start()
        shown = bytearray()
        # Small reads with pauses keep the pipe full now and then, once the program writes a lot at once.
        while chunk := os.read(out_read, 512):
            shown += chunk
            time.sleep(0.001)
        os.close(out_read)
        stderr = process.stderr.read()
        status = process.wait(timeout=20)
        typist.join()
        kept = cases.read_file(os.path.join(work, report))

    faults = []
    if bytes(shown) != expected_stdout:
        faults.append(f"standard output differs: it ends with {bytes(shown[-200:])!r}")
    if kept != expected_report:
        faults.append(f"{report} is {kept!r}")
    if stderr != expected_stderr or status != 0:
        faults.append(f"exit status {status}, standard error {stderr!r}")
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print("input and output left non-blocking: waited for both, the case's output and report exactly")
    return 0


if __name__ == "__main__":
    sys.exit(main())
