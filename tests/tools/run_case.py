#!/usr/bin/env python3
"""Runs one whole-program case: the built program on the case's input, in a fresh directory.

A case is a directory holding:
  input       the bytes on standard input
  arguments   the command-line arguments, one a line (none: the program is run without arguments)
  stdout      the exact expected standard output
  REPORT      the exact expected report file (named as the program names it), when the case checks it
  no-report   present (empty) when no file of the report's name may exist after the run
  stderr      the exact expected standard error (none: nothing may be written there)
  status      the expected exit status (none: 0)
  setup       one word, what stands in the directory under the report's name before the run:
              existing  a file with the bytes of `existing` in the case
              readonly  the same, made read-only, and the program run without the power to override
                        file permissions (root's DAC override)
              directory a directory
              full      a symbolic link to /dev/full
              fifo      a named pipe that nobody reads
  closed      the standard descriptors (0, 1, 2) the program is started without, one a line

Usage: run_case.py PROGRAM CASE_DIR REPORT_NAME [EMULATOR...]
       (EMULATOR: the command that runs a PROGRAM built for another system, such as wine)
"""
import os
import subprocess
import sys
import tempfile


def read(path, default=None):
    if not os.path.exists(path):
        return default
    with open(path, "rb") as f:
        return f.read()


def show(label, expected, actual):
    """Prints where two byte strings first differ, with some context on both sides."""
    at = next((i for i, (a, b) in enumerate(zip(expected, actual)) if a != b), min(len(expected), len(actual)))
    start = max(0, at - 120)
    print(f"{label} differs at byte {at} (expected {len(expected)} bytes, got {len(actual)}):")
    print(f"  expected: {expected[start:at + 120]!r}")
    print(f"  actual:   {actual[start:at + 120]!r}")


def arguments_of(case):
    text = read(os.path.join(case, "arguments"))
    return text.decode().split("\n")[:-1] if text is not None else []


def main():
    program, case, report = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    emulator = sys.argv[4:]
    stdin = read(os.path.join(case, "input"))
    if stdin is None:
        print(f"{case}: no input file")
        return 1
    setup = (read(os.path.join(case, "setup"), b"").decode().strip())
    expected_status = int(read(os.path.join(case, "status"), b"0").decode().strip())
    command = emulator + [program] + arguments_of(case)

    with tempfile.TemporaryDirectory() as work:
        target = os.path.join(work, report)
        if setup in ("existing", "readonly"):
            with open(target, "wb") as f:
                f.write(read(os.path.join(case, "existing"), b""))
            if setup == "readonly":
                os.chmod(target, 0o444)
                if os.geteuid() == 0:
                    # Root writes through a read-only file; without this the case would test nothing.
                    command = ["setpriv", "--bounding-set=-dac_override,-dac_read_search",
                               "--inh-caps=-all", "--"] + command
        elif setup == "directory":
            os.mkdir(target)
        elif setup == "full":
            os.symlink("/dev/full", target)
        elif setup == "fifo":
            os.mkfifo(target)
        elif setup:
            print(f"{case}: unknown setup {setup!r}")
            return 1

        try:
            closed = [int(fd) for fd in read(os.path.join(case, "closed"), b"").split()]
            run = subprocess.run(command, input=stdin, cwd=work, capture_output=True, timeout=20,
                                 preexec_fn=(lambda: [os.close(fd) for fd in closed]) if closed else None)
        except subprocess.TimeoutExpired:
            print("the program did not end within 20 seconds")
            return 1

        failures = 0
        for label, expected, actual in (
            ("standard output", read(os.path.join(case, "stdout"), b""), run.stdout),
            ("standard error", read(os.path.join(case, "stderr"), b""), run.stderr),
        ):
            if expected != actual:
                show(label, expected, actual)
                failures += 1
        expected_report = read(os.path.join(case, report))
        if expected_report is not None:
            actual_report = read(target)
            if actual_report is None:
                print(f"{report} was not written")
                failures += 1
            elif expected_report != actual_report:
                show(report, expected_report, actual_report)
                failures += 1
        if os.path.exists(os.path.join(case, "no-report")) and os.path.lexists(target):
            print(f"{report} was created, and the case expects none")
            failures += 1
        if run.returncode != expected_status:
            print(f"exit status {run.returncode}, expected {expected_status}")
            failures += 1
        return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
