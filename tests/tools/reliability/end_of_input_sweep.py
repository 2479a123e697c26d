#!/usr/bin/env python3
"""Runs a program on every cut of a complete session: the case's input cut after 0, 1, 2, ... bytes, up to
the whole of it. Each run must end by itself within five seconds (a run takes a few milliseconds, but the
sanitized and coverage builds run these alongside many other tests), with exit status 0 and nothing on
standard error but the lines that tell answers not taken; its standard output must end with the closing
lines, written once; its report, where there is one, must begin with a line break and hold line breaks
only as carriage return and line feed. The rows kept never fall as the cut moves later, and the whole
input gives exactly the case's standard output and report.

The closing lines are taken from the case's expected standard output: from its last run of line feeds
(the empty lines before the thank-you line) to its end. Whether the report must exist at every cut is
taken from the run on no input at all.

Under an emulator (EMULATOR, the command that runs a PROGRAM built for another system, such as wine),
whose own start takes time, each run has ten seconds.

Usage: end_of_input_sweep.py PROGRAM CASE_DIR REPORT_NAME [EMULATOR...]
"""
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "case"))
import case as cases



def run_cut(command, emulator, answers, report, limit):
    """Runs the command on `answers` in a fresh directory: (stdout, stderr, status, report or None)."""
    with tempfile.TemporaryDirectory() as work:
        try:
            run = cases.run_started(command, emulator, input=answers, cwd=work, capture_output=True, timeout=limit)
        except subprocess.TimeoutExpired:
            return None
        path = os.path.join(work, report)
        kept = cases.read_file(path)
        return run.stdout, run.stderr, run.returncode, kept


def report_faults(kept):
    if not kept.startswith(b"\r\n"):
        return "the report does not begin with carriage return and line feed"
    if re.search(rb"(?<!\r)\n|\r(?!\n)", kept):
        return "the report holds a line feed or a carriage return on its own"
    return None


def main():
    program, case, report = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    emulator = sys.argv[4:]
    limit = 10 if emulator else 5
    within = "ten seconds" if emulator else "five seconds"
    answers = cases.case_file(case, "input")
    expected_stdout = cases.case_file(case, "stdout")
    expected_report = cases.case_file(case, report)
    closing_at = [m.start() for m in re.finditer(rb"\n\n+", expected_stdout)][-1]
    closing = expected_stdout[closing_at:]

    workers = min(16, 2 * (os.cpu_count() or 1))
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        runs = list(pool.map(lambda cut: run_cut(emulator + [program], emulator, answers[:cut], report, limit),
                             range(len(answers) + 1)))

    faults = []
    report_always = runs[0] is not None and runs[0][3] is not None
    rows_before = 0
    for cut, result in enumerate(runs):
        where = f"cut after {cut} bytes ({answers[max(0, cut - 20):cut]!r})"
        if result is None:
            faults.append(f"{where}: the program did not end within {within}")
            continue
        stdout, stderr, status, kept = result
        if not stdout.endswith(closing) or stdout.count(closing) != 1:
            faults.append(f"{where}: standard output does not end with the closing lines alone: {stdout[-120:]!r}")
        # Nothing but the lines that tell answers not taken (a cut can make one of its own: "-99" cut to "-").
        if cases.split_notes(stderr)[1] or status != 0:
            faults.append(f"{where}: exit status {status}, standard error {stderr!r}")
        rows = 0
        if kept is None:
            if report_always:
                faults.append(f"{where}: no {report}")
        else:
            fault = report_faults(kept)
            if fault:
                faults.append(f"{where}: {fault}: {kept!r}")
            rows = max(0, kept.count(b"\r\n") - 2)
        if rows < rows_before:
            faults.append(f"{where}: {rows} rows kept, fewer than the {rows_before} of a shorter cut")
        rows_before = max(rows, rows_before)
    whole = runs[-1]
    if whole is not None and (whole[0] != expected_stdout or whole[3] != expected_report):
        faults.append("the whole input does not give the case's standard output and report")

    for fault in faults[:20]:
        print(fault)
    if faults:
        print(f"{len(faults)} faults in {len(runs)} runs")
        return 1
    print(f"{len(runs)} cuts, each ended within {within} with the closing lines and a well-formed {report}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
