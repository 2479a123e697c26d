#!/usr/bin/env python3
"""Runs each program on a large prepared answer file and prints what it costs.

Each program's time is set against two floors, timed in turn with it in every round so that a drift of the
machine's speed touches all alike: the output floor (bench_output_floor, which writes the very same
console text through the same console buffer without reading any answer) and `wc -w` over the same file.
A time is the processor time of the process (user and system), the median of the rounds; a ratio is the
median of the rounds' ratios. Also printed: answers and input megabytes per second, the peak resident
memory for the file and for one a tenth as long, and the read and write system calls (with strace, where
it is installed) against the kibibytes written.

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


def processor_seconds(command, stdin_path, work):
    """Runs `command` with standard output to /dev/null: the user and system time of its process."""
    with open(stdin_path, "rb") as stdin, open(os.devnull, "wb") as devnull:
        child = subprocess.Popen(command, stdin=stdin, stdout=devnull, cwd=work)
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
    with open(answers, "rb") as stdin, open(os.devnull, "wb") as devnull:
        subprocess.run(["/usr/bin/time", "-o", report, "-f", "%M"] + command, stdin=stdin, stdout=devnull,
                       cwd=work, check=True)
    with open(report) as f:
        return int(f.read().split()[-1])


def system_calls(command, answers, work):
    """Counts of read and write calls, or None without strace."""
    if not shutil.which("strace"):
        return None
    log = os.path.join(work, "strace.txt")
    with open(answers, "rb") as stdin, open(os.devnull, "wb") as devnull:
        subprocess.run(["strace", "-f", "-c", "-e", "trace=read,write", "-o", log] + command,
                       stdin=stdin, stdout=devnull, cwd=work, check=True)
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


def console_text(command, stdin_path, work):
    with open(stdin_path, "rb") as stdin:
        return subprocess.run(command, stdin=stdin, capture_output=True, cwd=work, check=True).stdout


class Program:
    """One program of one build, on its bench file."""

    def __init__(self, label, binary):
        self.label = label
        self.binary = binary
        self.times = []
        self.floor_ratios = []
        self.wc_ratios = []


def measure(program, builds, floor_binary, rounds, work):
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

    # The floor must write exactly what the program writes, or it is no floor of it.
    console = console_text([runs[0].binary], answers, work)
    results = os.path.join(work, f"{program}-results.bin")
    with open(results, "wb") as f:
        f.write(results_of(program, console))
    floor_command = [floor_binary, program, results]
    floor_console = console_text(floor_command, os.devnull, work)
    if hashlib.sha256(floor_console).digest() != hashlib.sha256(console).digest():
        sys.exit(f"{program}: the output floor writes {len(floor_console)} bytes that differ from the "
                 f"program's {len(console)}")
    for run in runs[1:]:
        if console_text([run.binary], answers, work) != console:
            print(f"{program}: note: {run.label} writes another console text")

    floors, wcs = [], []
    for _ in range(rounds):
        floor = processor_seconds(floor_command, os.devnull, work)
        wc = processor_seconds(["wc", "-w"], answers, work)
        floors.append(floor)
        wcs.append(wc)
        for run in runs:
            seconds = processor_seconds([run.binary], answers, work)
            run.times.append(seconds)
            run.floor_ratios.append(seconds / floor)
            run.wc_ratios.append(seconds / wc)

    rows = []
    for run in runs:
        seconds = statistics.median(run.times)
        rss = peak_memory([run.binary], answers, work)
        rss_tenth = peak_memory([run.binary], tenth, work)
        calls = system_calls([run.binary], answers, work)
        rows.append({
            "program": f"{program}{run.label}",
            "answers": f"{words:,}",
            "time": f"{seconds * 1000:.1f} ms",
            "answers/s": f"{words / seconds / 1e6:.1f} M",
            "input": f"{size / seconds / 1e6:.0f} MB/s",
            "output floor": f"{statistics.median(floors) * 1000:.1f} ms "
                            f"({statistics.median(run.floor_ratios):.2f}×)",
            "wc -w": f"{statistics.median(wcs) * 1000:.1f} ms ({statistics.median(run.wc_ratios):.2f}×)",
            "peak memory (tenth as long)": f"{rss:,} KiB ({rss_tenth:,} KiB)",
            "read / write calls": f"{calls[0]:,} / {calls[1]:,}" if calls else "—",
            "output": f"{len(console) / 1024:,.0f} KiB",
        })
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default=os.path.join(HERE, "..", "build", "dev"),
                        help="the build whose programs and output floor are run (default build/dev)")
    parser.add_argument("--against", help="another build whose programs are timed in the same rounds")
    parser.add_argument("--rounds", type=int, default=11, help="how many times each is run (default 11)")
    args = parser.parse_args()

    # The floor is no part of an ordinary build: it is built here, on request.
    subprocess.run(["cmake", "--build", args.build, "--target", "bench_output_floor"], check=True,
                   stdout=subprocess.DEVNULL)
    floor_binary = os.path.abspath(os.path.join(args.build, "bin", "bench_output_floor"))
    builds = [("", args.build)]
    if args.against:
        builds.append((f" ({args.against})", args.against))

    rows = []
    with tempfile.TemporaryDirectory() as work:
        for program in PROGRAMS:
            rows += measure(program, builds, floor_binary, args.rounds, work)
    if not rows:
        return
    columns = list(rows[0])
    print("| " + " | ".join(columns) + " |")
    print("|" + "---|" * len(columns))
    for row in rows:
        print("| " + " | ".join(row[c] for c in columns) + " |")


if __name__ == "__main__":
    main()
