#!/usr/bin/env python3
"""Writes a case's expected files (stdout, the report, REPORT.bak, stderr or interleaved, status) from what the program does now, run
on the case as run_case.py runs it (case.py): with its arguments, setup, closed descriptors and limits.

An expected file given as a recipe is not written over: what the program did is compared with what the
recipe builds, and the difference, if any, is told.

For making a new case only: read every recorded byte against what the program must do before the case is
committed, since a recorded fault would pass ever after.

Usage: record_case.py PROGRAM CASE_DIR REPORT_NAME
"""
import os
import sys
import tempfile

import case as cases


def record(case, name, content):
    """Makes the case's file `name` hold `content`, or removes it when `content` is None."""
    path = os.path.join(case, name)
    if cases.has_recipe(case, name):
        if cases.case_file(case, name) != content:
            print(f"{name}.recipe does not build what the program did; its recipe is left as it was")
            return False
        return True
    if content is None:
        if os.path.exists(path):
            os.remove(path)
    else:
        with open(path, "wb") as f:
            f.write(content)
    return True


def main():
    program, case, report = sys.argv[1], sys.argv[2], sys.argv[3]
    with tempfile.TemporaryDirectory() as work:
        run = cases.run(program, case, report, work)
        produced = os.path.join(work, report)
        kept = cases.read_file(produced) if os.path.isfile(produced) else None
        backup = os.path.join(work, report + ".bak")
        bak_made = (not os.path.exists(os.path.join(case, "bak-is")) and os.path.isfile(backup) and
                    not os.path.islink(backup) and os.stat(backup).st_nlink == 1 and
                    (cases.bak_setup(case) != "existing" or
                     cases.read_file(backup) != cases.case_file(case, "bak-existing", b"")))
        backup_kept = cases.read_file(backup) if bak_made else None
    if os.path.exists(os.path.join(case, "interleaved")):
        # Standard output and error are one pipe: the case holds them together.
        streams = [record(case, "interleaved", run.stdout)]
    else:
        # An empty standard output is a file only where the case already has one.
        stdout_kept = run.stdout or (b"" if os.path.exists(os.path.join(case, "stdout")) else None)
        streams = [record(case, "stdout", stdout_kept), record(case, "stderr", run.stderr or None)]
    matches = streams + [record(case, report, kept), record(case, report + ".bak", backup_kept),
               record(case, "status", f"{run.returncode}\n".encode() if run.returncode else None)]
    print(f"recorded {case}: status {run.returncode}, {len(run.stdout)} bytes of output, "
          f"{'no ' + report if kept is None else f'{len(kept)} bytes of {report}'}")
    return 0 if all(matches) else 1


if __name__ == "__main__":
    sys.exit(main())
