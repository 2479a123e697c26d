#!/usr/bin/env python3
"""Runs each program on a large prepared answer file and prints what it costs.

Each program's time is set against three references, timed in turn with it in every round so that a drift
of the machine's speed touches all alike: the plain floor (bench_plain_floor, the plainest program that
writes the very same console text, using none of the project's code, given the results ready-made), the
writer cost (bench_writer_cost, the same text through the project's own console writer) and `wc -w`
over the same file. A time is the processor time of the process (user and system), the median of the
rounds; a ratio is the median of the rounds' ratios. With valgrind installed, the instructions that
callgrind counts for the program, the plain floor and the writer cost are printed too, with their ratios:
they do not depend on how busy the machine is. Also printed: answers and input megabytes per second, the
peak resident memory for the file and for one a tenth as long, and the read and write system calls (with
strace, where it is installed) against the kibibytes written.

Usage: bench/run.py [--rounds N] [--against OTHER_BUILD] [BUILD_DIR]
  BUILD_DIR      default build/dev; build it first with cmake --build --preset dev
  --against      also times the programs of OTHER_BUILD (an earlier version, say) in the same rounds
"""
import argparse
import hashlib
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
STUDENTS = 10000
PROGRAMS = ("ketralis", "corvalin", "fennimar")


def generate(program, students, path):
    with open(path, "w") as out:
        subprocess.run([sys.executable, os.path.join(HERE, "generate.py"), program, str(students)],
                       stdout=out, check=True)


def notes(work):
    """A file of its own for standard error, where the notes on the answers go."""
    return open(os.path.join(work, "stderr.txt"), "wb")


def processor_seconds(command, stdin_path, work):
    """Runs `command` with standard output to /dev/null and standard error to a file of its own: the user
    and system time of its process."""
    with open(stdin_path, "rb") as stdin, open(os.devnull, "wb") as devnull, notes(work) as errors:
        child = subprocess.Popen(command, stdin=stdin, stdout=devnull, stderr=errors, cwd=work)
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"{command[0]} failed with status {child.returncode}")
    return usage.ru_utime + usage.ru_stime


def peak_memory(command, answers, work):
    """The peak resident memory of `command` on the file, in KiB."""
    # Measured by /usr/bin/time, since a child of this process would count its parent's pages from
    # before its exec in its peak.
    report = os.path.join(work, "time.txt")
    with open(answers, "rb") as stdin, open(os.devnull, "wb") as devnull, notes(work) as errors:
        subprocess.run(["/usr/bin/time", "-o", report, "-f", "%M"] + command, stdin=stdin, stdout=devnull, stderr=errors,
                       cwd=work, check=True)
    with open(report) as f:
        return int(f.read().split()[-1])


def system_calls(command, answers, work):
    """Counts of read and write calls, or None without strace."""
    if not shutil.which("strace"):
        return None
    log = os.path.join(work, "strace.txt")
    with open(answers, "rb") as stdin, open(os.devnull, "wb") as devnull, notes(work) as errors:
        subprocess.run(["strace", "-f", "-c", "-e", "trace=read,write", "-o", log] + command,
                       stdin=stdin, stdout=devnull, stderr=errors, cwd=work, check=True)
    counts = {}
    with open(log) as f:
        for line in f:
            fields = line.split()
            if fields and fields[-1] in ("read", "write"):
                counts[fields[-1]] = int(fields[3])
    return counts.get("read", 0), counts.get("write", 0)


# Where each student's results end: the prompt after them. Fennimar's listing ends at its closing.
RESULTS_END = {
    "ketralis": b"\nEnter 1 to continue or 5 to exit: ",
    "corvalin": b"\nEnter 1 to continue or 5 to exit: ",
    "fennimar": b"\n\nThank you for using Quorvane by\n",
}
# The last prompt before each student's results.
RESULTS_START = {
    "ketralis": rb"\nWhat is the students grade for assignment no\. \d+: (?:\(enter -99 to calculate\): )?",
    "corvalin": rb"\nWhat is the students grade for class no\. \d+: ",
    "fennimar": rb"\nEnter Major: ",
}


def results_of(program, console):
    """What the program computed from the answers, cut out of its console text: one block a student."""
    pieces = console.split(RESULTS_END[program])[:-1]
    blocks = []
    for piece in pieces:
        starts = list(re.finditer(RESULTS_START[program], piece))
        if not starts:
            sys.exit(f"{program}: no results found in its console text")
        blocks.append(piece[starts[-1].end():])
    return b"\0".join(blocks)


def instructions(command, stdin_path, work):
    """The instructions that callgrind counts for `command`, or None without valgrind."""
    if not shutil.which("valgrind"):
        return None
    out = os.path.join(work, "callgrind.out")
    log = os.path.join(work, "callgrind.log")
    with open(stdin_path, "rb") as stdin, open(os.devnull, "wb") as devnull, notes(work) as errors:
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", f"--log-file={log}"] +
                       command, stdin=stdin, stdout=devnull, stderr=errors, cwd=work, check=True)
    with open(log, "rb") as f:
        return int(re.search(rb"Collected : (\d+)", f.read()).group(1))


def plain_results(program, console):
    """What the plain floor is given: the opening, each student's results and the closing."""
    first_prompt = b"\nPlease enter 1 to continue: " if program == "fennimar" else b"\nEnter 1 to run "
    opening = console[:console.index(first_prompt)]
    closing = console[console.rindex(RESULTS_END[program]) + len(RESULTS_END[program]):]
    if program == "fennimar":
        closing = RESULTS_END[program] + closing
    return opening + b"\0" + results_of(program, console) + b"\0" + closing


def console_text(command, stdin_path, work):
    with open(stdin_path, "rb") as stdin:
        return subprocess.run(command, stdin=stdin, capture_output=True, cwd=work, check=True).stdout


class Program:
    """One program of one build, on its bench file."""

    def __init__(self, label, binary):
        self.label = label
        self.binary = binary
        self.times = []
        self.ratios = {"plain": [], "writer": [], "wc": []}


def measure(program, builds, benches, rounds, work):
    answers = os.path.join(work, f"{program}.txt")
    tenth = os.path.join(work, f"{program}-tenth.txt")
    generate(program, STUDENTS, answers)
    generate(program, STUDENTS // 10, tenth)
    size = os.path.getsize(answers)
    with open(answers, "rb") as f:
        words = sum(len(line.split()) for line in f)

    runs = []
    for label, build in builds:
        binary = os.path.abspath(os.path.join(build, "bin", program))
        if not os.path.exists(binary):
            print(f"{program}: not built at {binary}")
            continue
        runs.append(Program(label, binary))
    if not runs:
        return []

    # The plain floor and the writer cost must write exactly what the program writes, or they measure
    # something else.
    console = console_text([runs[0].binary], answers, work)
    results = os.path.join(work, f"{program}-results.bin")
    with open(results, "wb") as f:
        f.write(results_of(program, console))
    plain = os.path.join(work, f"{program}-plain.bin")
    with open(plain, "wb") as f:
        f.write(plain_results(program, console))
    references = {
        "plain": ([benches["plain"], program, plain], answers),
        "writer": ([benches["writer"], program, results], os.devnull),
        "wc": (["wc", "-w"], answers),
    }
    for name, title in (("plain", "plain floor"), ("writer", "writer cost")):
        command, stdin_path = references[name]
        if console_text(command, stdin_path, work) != console:
            sys.exit(f"{program}: the {title} writes other bytes than the program")
    for run in runs[1:]:
        if console_text([run.binary], answers, work) != console:
            print(f"{program}: note: {run.label} writes another console text")

    reference_times = {name: [] for name in references}
    for _ in range(rounds):
        this_round = {}
        for name, (command, stdin_path) in references.items():
            this_round[name] = processor_seconds(command, stdin_path, work)
            reference_times[name].append(this_round[name])
        for run in runs:
            seconds = processor_seconds([run.binary], answers, work)
            run.times.append(seconds)
            for name in references:
                run.ratios[name].append(seconds / this_round[name])

    counted = {name: instructions(*references[name], work) for name in ("plain", "writer")}

    def against(name, run):
        return f"{statistics.median(reference_times[name]) * 1000:.1f} ms ({statistics.median(run.ratios[name]):.2f}×)"

    rows = []
    for run in runs:
        seconds = statistics.median(run.times)
        rss = peak_memory([run.binary], answers, work)
        rss_tenth = peak_memory([run.binary], tenth, work)
        calls = system_calls([run.binary], answers, work)
        own = instructions([run.binary], answers, work)
        row = {
            "program": f"{program}{run.label}",
            "answers": f"{words:,}",
            "time": f"{seconds * 1000:.1f} ms",
            "plain floor": against("plain", run),
            "writer cost": against("writer", run),
            "wc -w": against("wc", run),
        }
        if own is not None:
            row["instructions"] = f"{own / 1e6:,.1f} M"
            row["plain floor's"] = f"{counted['plain'] / 1e6:,.1f} M ({own / counted['plain']:.2f}×)"
            row["writer cost's"] = f"{counted['writer'] / 1e6:,.1f} M ({own / counted['writer']:.2f}×)"
        row.update({
            "answers/s": f"{words / seconds / 1e6:.1f} M",
            "input": f"{size / seconds / 1e6:.0f} MB/s",
            "peak memory (tenth as long)": f"{rss:,} KiB ({rss_tenth:,} KiB)",
            "read / write calls": f"{calls[0]:,} / {calls[1]:,}" if calls else "—",
            "output": f"{len(console) / 1024:,.0f} KiB",
        })
        rows.append(row)
    return rows


def rejected_answers(build, rounds, work):
    """What 100,000 answers not taken cost Ketralis, set against 100,000 valid grades: the same session
    with and without a word before each grade, standard error on a file of its own."""
    binary = os.path.abspath(os.path.join(build, "bin", "ketralis"))
    valid = os.path.join(work, "valid.txt")
    rejected = os.path.join(work, "rejected.txt")
    generate("ketralis", 1000, valid)
    generate("ketralis-rejected", 1000, rejected)

    def seconds(answers):
        with open(answers, "rb") as stdin, open(os.devnull, "wb") as devnull, \
                open(os.path.join(work, "notes.txt"), "wb") as notes:
            child = subprocess.Popen([binary], stdin=stdin, stdout=devnull, stderr=notes, cwd=work)
            _, status, usage = os.wait4(child.pid, 0)
        return usage.ru_utime + usage.ru_stime

    valid_times, rejected_times, ratios = [], [], []
    for _ in range(rounds):
        plain, with_rejected = seconds(valid), seconds(rejected)
        valid_times.append(plain)
        rejected_times.append(with_rejected)
        ratios.append((with_rejected - plain) / plain)
    print(f"ketralis: 100,000 valid grades {statistics.median(valid_times) * 1000:.1f} ms; with 100,000 answers "
          f"not taken besides {statistics.median(rejected_times) * 1000:.1f} ms: the answers not taken cost "
          f"{statistics.median(ratios):.2f}× the valid grades")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default=os.path.join(HERE, "..", "build", "dev"),
                        help="the build whose programs and writer cost are run (default build/dev)")
    parser.add_argument("--against", help="another build whose programs are timed in the same rounds")
    parser.add_argument("--rounds", type=int, default=11, help="how many times each is run (default 11)")
    args = parser.parse_args()

    # The plain floor and the writer cost are no part of an ordinary build: they are built here, on
    # request.
    subprocess.run(["cmake", "--build", args.build, "--target", "bench_plain_floor", "bench_writer_cost"],
                   check=True, stdout=subprocess.DEVNULL)
    benches = {name: os.path.abspath(os.path.join(args.build, "bin", binary))
               for name, binary in (("plain", "bench_plain_floor"), ("writer", "bench_writer_cost"))}
    builds = [("", args.build)]
    if args.against:
        builds.append((f" ({args.against})", args.against))

    rows = []
    with tempfile.TemporaryDirectory() as work:
        for program in PROGRAMS:
            rows += measure(program, builds, benches, args.rounds, work)
        rejected_answers(args.build, args.rounds, work)
    if not rows:
        return
    columns = list(rows[0])
    print("| " + " | ".join(columns) + " |")
    print("|" + "---|" * len(columns))
    for row in rows:
        print("| " + " | ".join(row[c] for c in columns) + " |")


if __name__ == "__main__":
    main()
