#!/usr/bin/env python3
"""Runs a program on a case under several file-mode creation masks (umask): the report it creates must have
the permissions 0666 less the mask, as every program's new files do (0664 under 002, 0644 under 022), and
the case's report and status as they are. Then again with an earlier report of each of several modes in
place: the report keeps its mode, and REPORT.bak, the earlier report kept, has that same mode whatever
the mask (0640 under 022 stays 0640; 0666 under 077 stays 0666).

Usage: report_mode.py PROGRAM CASE_DIR REPORT_NAME
"""
import os
import stat
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "case"))
import case as cases

MASKS = {0o002: 0o664, 0o022: 0o644, 0o077: 0o600, 0o000: 0o666}
EARLIER_MODES = (0o640, 0o600, 0o666, 0o604)
EARLIER = b"\r\nthe report of an earlier run\r\n"


def main():
    program, case, report = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    failures = 0
    for mask, mode in MASKS.items():
        with tempfile.TemporaryDirectory() as work:
            run = subprocess.run([program], input=cases.case_file(case, "input"), cwd=work, capture_output=True,
                                 timeout=20, preexec_fn=lambda: os.umask(mask))
            path = os.path.join(work, report)
            made = stat.S_IMODE(os.stat(path).st_mode) if os.path.exists(path) else None
            if made != mode or cases.read_file(path) != cases.case_file(case, report) or run.returncode != 0:
                print(f"umask {mask:03o}: {report} has mode {made if made is None else oct(made)}, expected "
                      f"{oct(mode)}; status {run.returncode}")
                failures += 1
        for earlier_mode in EARLIER_MODES:
            with tempfile.TemporaryDirectory() as work:
                path = os.path.join(work, report)
                with open(path, "wb") as f:
                    f.write(EARLIER)
                os.chmod(path, earlier_mode)
                run = subprocess.run([program], input=cases.case_file(case, "input"), cwd=work,
                                     capture_output=True, timeout=20, preexec_fn=lambda: os.umask(mask))
                modes = [stat.S_IMODE(os.stat(p).st_mode) if os.path.exists(p) else None
                         for p in (path, path + ".bak")]
                if (modes != [earlier_mode, earlier_mode] or cases.read_file(path + ".bak") != EARLIER or
                        cases.read_file(path) != cases.case_file(case, report) or run.returncode != 0):
                    print(f"umask {mask:03o}, an earlier {report} of mode {oct(earlier_mode)}: the modes of "
                          f"{report} and {report}.bak are {[m if m is None else oct(m) for m in modes]}; "
                          f"status {run.returncode}")
                    failures += 1
    if failures:
        return 1
    print(f"{report} created with 0666 less the umask, under each of {len(MASKS)} masks; an earlier one kept "
          f"as {report}.bak with its own mode")
    return 0


if __name__ == "__main__":
    sys.exit(main())
