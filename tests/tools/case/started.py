#!/usr/bin/env python3
"""Runs a test program that CTest starts itself (the unit tests, the sweeps, the corpus replays) through
the emulator, again when the emulator did not start it at all (case.run_started), and passes on its
output and exit status. Its standard output and error are caught, so it is for programs that do not
care what their standard streams are.

Usage: started.py EMULATOR... PROGRAM [ARGUMENT...]   (EMULATOR ends with wine)
"""
import os
import subprocess
import sys

import case as cases


def main():
    command = sys.argv[1:]
    emulator = command[:next(i for i, word in enumerate(command) if "=" not in word and
                             os.path.basename(word).startswith("wine")) + 1]
    run = cases.run_started(command, emulator, stdin=subprocess.DEVNULL, capture_output=True)
    sys.stdout.buffer.write(run.stdout)
    sys.stderr.buffer.write(run.stderr)
    return run.returncode


if __name__ == "__main__":
    sys.exit(main())
