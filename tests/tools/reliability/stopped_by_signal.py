#!/usr/bin/env python3
"""Stops a program with SIGINT, SIGTERM and SIGHUP, each in turn, where it waits: it must end by that
signal (as a shell sees it), leaving a report that is the whole run's report cut after its header and
whole rows, a row for every student (or record) the screen shows as finished, with the earlier report
that each run finds kept whole in REPORT.bak (or left as it was, where none is finished), and write
nothing more.

Blocked in a write: the answers of LONG_CASE come from a file, and standard output is a small pipe, filled
but for a little room before the start, that nobody reads until the program has written about half of its
output and then waits in a write of it; there the signal comes, and what the pipe holds after it is what
the program showed. Its standard output must be a beginning of the case's, its standard error a beginning
of the case's (notes held for the block that never went out are not written).

Waiting for input: the answers of WAITING_CASE are given on a pipe left open, and the signal comes once the
program has taken them all and waits for more, at the prompt that follows a finished student: its report
must hold every row of the case's, and the screen end with FOLLOWING_PROMPT.

Blocked in a write of its report, a named pipe whose reader takes nothing (so that the write would never
end), the program ends by the signal all the same.

Started with SIGINT ignored (nohup ignores SIGHUP, the same way), the program waiting for input does not
notice a SIGINT, and once its input ends, it ends as the case does.

A finished student shows as FOLLOWING_PROMPT on the screen.

Usage: stopped_by_signal.py PROGRAM LONG_CASE WAITING_CASE REPORT_NAME FOLLOWING_PROMPT
"""
import fcntl
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "case"))
import case as cases

STOPS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)
SYSCALLS = {"x86_64": {"read": "0", "write": "1"}, "aarch64": {"read": "63", "write": "64"}}
F_SETPIPE_SZ = 1031
PIPE_SIZE = 4096
ROOM = 512  # left in the pipe for the program's first write
FILLER = b"-"
EARLIER_REPORT = b"\r\nThe report of an earlier run\r\nwith two lines"


def blocked_writing_output(pid):
    write = SYSCALLS[os.uname().machine]["write"]
    try:
        with open(f"/proc/{pid}/syscall") as f:
            return f.read().split()[:2] == [write, "0x1"]
    except OSError:
        return False


def blocked_writing_report(pid):
    """Whether the program waits in a write of a descriptor of its own, above the standard streams'."""
    write = SYSCALLS[os.uname().machine]["write"]
    try:
        with open(f"/proc/{pid}/syscall") as f:
            fields = f.read().split()
    except OSError:
        return False
    return fields[:1] == [write] and len(fields) > 1 and int(fields[1], 16) > 2


def wait_until(child, condition, what):
    deadline = time.monotonic() + 10
    while not condition():
        if child.poll() is not None or time.monotonic() > deadline:
            raise AssertionError(f"the program never {what}")
        time.sleep(0.005)


def ended(child, where):
    """The exit status of `child`, which must end within 10 seconds."""
    try:
        return child.wait(timeout=10)
    except subprocess.TimeoutExpired:
        raise AssertionError(f"{where}: the program did not end within 10 seconds") from None


def small_pipe():
    """A pipe of PIPE_SIZE bytes, filled but for ROOM of them."""
    read_end, write_end = os.pipe()
    fcntl.fcntl(write_end, F_SETPIPE_SZ, PIPE_SIZE)
    os.write(write_end, FILLER * (PIPE_SIZE - ROOM))
    return read_end, write_end


def read_exactly(fd, size):
    data = bytearray()
    while len(data) < size:
        piece = os.read(fd, size - len(data))
        if not piece:
            break
        data += piece
    return bytes(data)


def read_all(fd):
    data = bytearray()
    while piece := os.read(fd, 65536):
        data += piece
    return bytes(data)


def check_report(work, whole, shown, report, where):
    """The report a stopped run left: the whole run's report cut after its header and whole rows, at
    least `shown` of them, the earlier report kept in REPORT.bak; or, where the screen shows nobody
    finished, the earlier report as it was, and no REPORT.bak."""
    kept = cases.read_file(os.path.join(work, report), b"")
    backup = cases.read_file(os.path.join(work, report + ".bak"), None)
    lines = whole.split(b"\r\n")  # the empty first line, the header, the rule, the rows
    rows = [b"\r\n".join(lines[:3 + n]) for n in range(max(shown, 1), len(lines) - 2)]
    if shown == 0 and kept == EARLIER_REPORT and backup is None:
        return  # made with the first finished row
    if kept not in rows:
        raise AssertionError(f"{where}: the screen shows {shown} finished, but {report} is {kept[-300:]!r}")
    if backup != EARLIER_REPORT:
        raise AssertionError(f"{where}: the earlier report is not kept whole in {report}.bak: {backup!r}")


def kept_note(program, report):
    """The note of the earlier report kept, which the case's own standard error does not hold."""
    return f"{os.path.basename(program)}: the earlier {report} kept as {report}.bak\n".encode()


def without_kept_note(err, program, report, backup, where):
    """Standard error less the note of the earlier report kept, which must be there once where REPORT.bak
    was made, and not at all where it was not."""
    note = kept_note(program, report)
    if err.count(note) != (1 if backup is not None else 0):
        raise AssertionError(f"{where}: the earlier report kept is told {err.count(note)} times: {err[-300:]!r}")
    return err.replace(note, b"", 1)


def stopped_in_write(program, case, report, following, stop):
    where = f"{signal.Signals(stop).name} while writing"
    expected_out = cases.case_file(case, "stdout")
    expected_err = cases.case_file(case, "stderr", b"")
    with tempfile.TemporaryDirectory() as work:
        answers = os.path.join(work, "answers")
        with open(answers, "wb") as f:
            f.write(cases.case_file(case, "input"))
        with open(os.path.join(work, report), "wb") as f:
            f.write(EARLIER_REPORT)
        out_read, out_write = small_pipe()
        with open(answers, "rb") as stdin, open(os.path.join(work, "err"), "wb") as err:
            child = subprocess.Popen([program], cwd=work, stdin=stdin, stdout=out_write, stderr=err)
        os.close(out_write)
        try:
            # Half of the output read, and the rest left to fill the pipe: the program then waits in a
            # write, with more to write than the pipe takes. An output shorter than the pipe waits once
            # it has filled the room left.
            half = (len(expected_out) - PIPE_SIZE) // 2
            if half > 0:
                read_exactly(out_read, PIPE_SIZE - ROOM)
                taken = read_exactly(out_read, half)
            wait_until(child, lambda: blocked_writing_output(child.pid), "waited in a write of standard output")
            child.send_signal(stop)
            # Given up, the write is not waited for: the program ends with the pipe still full.
            status = ended(child, where)
            rest = read_all(out_read)
            screen = taken + rest if half > 0 else rest[PIPE_SIZE - ROOM:]
        finally:
            if child.poll() is None:
                child.kill()
                child.wait()
            os.close(out_read)
        with open(os.path.join(work, "err"), "rb") as f:
            err_written = without_kept_note(f.read(), program, report,
                                            cases.read_file(os.path.join(work, report + ".bak"), None), where)
        check_report(work, cases.case_file(case, report), screen.count(following), report, where)
    if status != -stop:
        raise AssertionError(f"{where}: ended with {status}, not by the signal")
    if not expected_out.startswith(screen) or len(screen) == len(expected_out):
        raise AssertionError(f"{where}: standard output is not a beginning of the case's: {screen[-300:]!r}")
    if not expected_err.startswith(err_written):
        raise AssertionError(f"{where}: standard error is not a beginning of the case's: {err_written!r}")
    shown = screen.count(following)
    return f"{where}: {len(screen)} of {len(expected_out)} bytes shown, {shown} finished, all in {report}"


def stopped_in_report_pipe(program, case, report, stop):
    """The report a named pipe whose reader holds it open and takes nothing: the program waits in a write
    of it that may never end, and must end by the signal all the same."""
    where = f"{signal.Signals(stop).name} while writing a report that is a pipe nobody reads"
    with tempfile.TemporaryDirectory() as work:
        pipe = os.path.join(work, report)
        os.mkfifo(pipe)
        reader = os.open(pipe, os.O_RDONLY | os.O_NONBLOCK)
        try:
            fcntl.fcntl(reader, F_SETPIPE_SZ, PIPE_SIZE)
            answers = os.path.join(work, "answers")
            with open(answers, "wb") as f:
                f.write(cases.case_file(case, "input"))
            with open(answers, "rb") as stdin:
                child = subprocess.Popen([program], cwd=work, stdin=stdin, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL)
            try:
                wait_until(child, lambda: blocked_writing_report(child.pid), "waited in a write of its report")
                child.send_signal(stop)
                status = ended(child, where)
            finally:
                if child.poll() is None:
                    child.kill()
                    child.wait()
        finally:
            os.close(reader)
    if status != -stop:
        raise AssertionError(f"{where}: ended with {status}, not by the signal")
    return f"{where}: ended by the signal"


def started_waiting(program, case, work, report, ignored):
    with open(os.path.join(work, report), "wb") as f:
        f.write(EARLIER_REPORT)
    ignore = (lambda: signal.signal(signal.SIGINT, signal.SIG_IGN)) if ignored else None
    with open(os.path.join(work, "out"), "wb") as out, open(os.path.join(work, "err"), "wb") as err:
        child = subprocess.Popen([program], cwd=work, stdin=subprocess.PIPE, stdout=out, stderr=err,
                                 preexec_fn=ignore)
    child.stdin.write(cases.case_file(case, "input"))
    child.stdin.flush()
    if not cases.wait_for_more(child):
        child.kill()
        child.wait()
        raise AssertionError("the program never waited for more input")
    return child


def outputs(program, work, report):
    """Standard output, standard error less the note of the earlier report kept, the report, and the
    earlier report as kept (None where it was not)."""
    def read(name):
        with open(os.path.join(work, name), "rb") as f:
            return f.read()
    backup = cases.read_file(os.path.join(work, report + ".bak"), None)
    err = without_kept_note(read("err"), program, report, backup, "the run")
    return read("out"), err, cases.read_file(os.path.join(work, report), b""), backup


def stopped_in_read(program, case, report, following, stop):
    where = f"{signal.Signals(stop).name} while waiting for input"
    with tempfile.TemporaryDirectory() as work:
        child = started_waiting(program, case, work, report, False)
        child.send_signal(stop)
        try:
            status = ended(child, where)
        finally:
            if child.poll() is None:
                child.kill()
                child.wait()
            child.stdin.close()
        out, err, kept, backup = outputs(program, work, report)
    if status != -stop:
        raise AssertionError(f"{where}: ended with {status}, not by the signal")
    if not out.endswith(following) or not cases.case_file(case, "stdout").startswith(out):
        raise AssertionError(f"{where}: the screen is not the case's up to the wait: {out[-300:]!r}")
    if not cases.case_file(case, "stderr", b"").startswith(err):
        raise AssertionError(f"{where}: standard error is not a beginning of the case's: {err!r}")
    if kept != cases.case_file(case, report) or backup != EARLIER_REPORT:
        raise AssertionError(f"{where}: {report} is {kept[-300:]!r}, not every row of the case, or the "
                             f"earlier one is not kept whole: {backup!r}")
    return f"{where}: the screen at the wait, every row in {report}"


def sigint_ignored(program, case, report):
    where = "SIGINT ignored from the start"
    with tempfile.TemporaryDirectory() as work:
        child = started_waiting(program, case, work, report, True)
        child.send_signal(signal.SIGINT)
        if not cases.wait_for_more(child):
            child.kill()
            child.wait()
            raise AssertionError(f"{where}: the program did not go on waiting for input")
        child.stdin.close()
        status = ended(child, where)
        out, err, kept, backup = outputs(program, work, report)
    if status != int(cases.case_file(case, "status", b"0")):
        raise AssertionError(f"{where}: ended with {status}")
    if out != cases.case_file(case, "stdout") or kept != cases.case_file(case, report) or backup != EARLIER_REPORT:
        raise AssertionError(f"{where}: the run is not the case's: {out[-300:]!r}")
    return f"{where}: unnoticed, the run ended as the case does"


def main():
    program, long_case, waiting_case, report = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    following = sys.argv[5].encode()
    if os.uname().machine not in SYSCALLS:
        print("skipped: the wait in a read or a write is recognised on x86_64 and aarch64 only")
        return 77
    try:
        for stop in STOPS:
            print(stopped_in_write(program, long_case, report, following, stop))
            print(stopped_in_read(program, waiting_case, report, following, stop))
            # A report that fits the smallest pipe never waits in it.
            if len(cases.case_file(long_case, report)) > PIPE_SIZE:
                print(stopped_in_report_pipe(program, long_case, report, stop))
        print(sigint_ignored(program, waiting_case, report))
    except AssertionError as failure:
        print(failure)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
