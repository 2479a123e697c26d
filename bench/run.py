#!/usr/bin/env python3
"""Runs each program on a large prepared answer file and prints what it costs.

For each program: answers per second, input megabytes per second, peak resident memory for the file and
for one a tenth as long, the read and write system calls (with strace, where it is installed) against the
kibibytes written, and the time of `wc -w` over the same file, the floor of merely reading it.

Usage: bench/run.py [BUILD_DIR]     (default build/dev; build it first with cmake --build --preset dev)
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
STUDENTS = 10000
RUNS = 5


def generate(program, students, path):
    with open(path, "w") as out:
        subprocess.run([sys.executable, os.path.join(HERE, "generate.py"), program, str(students)],
                       stdout=out, check=True)


def run_once(command, answers, work):
    """Runs `command` on the file with standard output to /dev/null: seconds taken and peak RSS in KiB."""
    # Measured by /usr/bin/time, since a child of this process would count its parent's pages from
    # before its exec in its peak.
    report = os.path.join(work, "time.txt")
    with open(answers, "rb") as stdin, open(os.devnull, "wb") as devnull:
        start = time.perf_counter()
        subprocess.run(["/usr/bin/time", "-o", report, "-f", "%M"] + command, stdin=stdin, stdout=devnull,
                       cwd=work, check=True)
        seconds = time.perf_counter() - start
    with open(report) as f:
        return seconds, int(f.read().split()[-1])


def best(command, answers, work):
    runs = [run_once(command, answers, work) for _ in range(RUNS)]
    return min(r[0] for r in runs), max(r[1] for r in runs)


def system_calls(command, answers, work):
    """Counts of read and write calls, and the bytes written to standard output."""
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
    with open(answers, "rb") as stdin:
        written = len(subprocess.run(command, stdin=stdin, capture_output=True, cwd=work).stdout)
    return counts.get("read", 0), counts.get("write", 0), written


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "dev")
    with tempfile.TemporaryDirectory() as work:
        for program in ("ketralis", "corvalin", "fennimar"):
            binary = os.path.abspath(os.path.join(build, "bin", program))
            if not os.path.exists(binary):
                print(f"{program}: not built at {binary}")
                continue
            answers = os.path.join(work, f"{program}.txt")
            tenth = os.path.join(work, f"{program}-tenth.txt")
            generate(program, STUDENTS, answers)
            generate(program, STUDENTS // 10, tenth)
            size = os.path.getsize(answers)
            with open(answers, "rb") as f:
                words = sum(len(line.split()) for line in f)

            seconds, rss = best([binary], answers, work)
            _, rss_tenth = best([binary], tenth, work)
            floor, _ = best(["wc", "-w"], answers, work)
            print(f"{program}: {words} answers, {size / 1e6:.1f} MB of input")
            print(f"  {seconds * 1000:.1f} ms: {words / seconds / 1e6:.2f} M answers/s, "
                  f"{size / seconds / 1e6:.0f} MB/s of input")
            print(f"  wc -w: {floor * 1000:.1f} ms; the program takes {seconds / floor:.1f} times as long")
            print(f"  peak resident memory: {rss} KiB ({rss_tenth} KiB for a file a tenth as long, "
                  f"{(rss - rss_tenth) / rss_tenth * 100:+.1f} %)")
            calls = system_calls([binary], answers, work)
            if calls:
                reads, writes, written = calls
                print(f"  system calls: {reads} read, {writes} write for {written / 1024:.0f} KiB written "
                      f"({written / 4096 / max(writes, 1):.1f} x 4 KiB per write)")


if __name__ == "__main__":
    main()
