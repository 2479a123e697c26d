#!/usr/bin/env python3
"""Runs a whole-program case (as run_case.py does) where nothing can be opened in place of a closed
standard stream: in a mount namespace of its own whose /dev is empty, so that /dev/null is not there. A
case started without a standard stream must then give the same outputs as anywhere else; the report must
not take the stream's descriptor.

Skipped (status 77) where no such namespace can be made: it needs the power to make mount namespaces.

Usage: without_dev.py PROGRAM CASE_DIR REPORT_NAME
"""
import subprocess
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "case"))
import run_case

# /dev hidden under an empty file system, in the namespace only; then the program in place of the shell.
WITHOUT_DEV = ["unshare", "--mount", "--", "sh", "-c", 'mount -t tmpfs none /dev && exec "$@"', "sh"]


def can_hide_dev():
    try:
        check = subprocess.run([*WITHOUT_DEV, "sh", "-c", "! test -e /dev/null"], capture_output=True, timeout=20)
    except OSError:
        return False
    return check.returncode == 0


def main():
    if not can_hide_dev():
        print("skipped: no mount namespace can be made here to hide /dev")
        return 77
    return 0 if run_case.check(*sys.argv[1:4], emulator=WITHOUT_DEV) else 1


if __name__ == "__main__":
    sys.exit(main())
