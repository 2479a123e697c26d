#!/usr/bin/env python3
"""Writes large, valid answer files for the three programs.

Usage: generate.py PROGRAM STUDENTS > answers.txt
  ketralis  STUDENTS students of 100 grades each
  ketralis-rejected  the same, each grade after an answer that is not a number, which is not taken
  corvalin  STUDENTS students of 100 classes each
  fennimar  a full roster of 10 records (STUDENTS is ignored: the roster holds no more)
Each file answers every question the program asks and ends the run as a user would.
"""
import random
import sys


def ketralis(students, out, rejected=""):
    rng = random.Random(1)
    out.write("1\n")
    for n in range(students):
        out.write(f"Class{n % 997}\n{rng.randint(1, 5)}\nFirst{n}\nLast{n}\n")
        out.write("\n".join(f"{rejected}{rng.randint(40, 100)}.{rng.randint(0, 9)}" for _ in range(100)))
        out.write("\n1\n" if n + 1 < students else "\n5\n")


def ketralis_rejected(students, out):
    ketralis(students, out, rejected="x\n")


def corvalin(students, out):
    rng = random.Random(2)
    out.write("1\n")
    for n in range(students):
        out.write(f"First{n}\nLast{n}\n")
        out.write("\n".join(f"{rng.randint(1, 5)}\n{rng.choice('ABCDFabcd')}" for _ in range(100)))
        out.write("\n1\n" if n + 1 < students else "\n5\n")


def fennimar(_, out):
    rng = random.Random(3)
    for n in range(10):
        out.write(f"1\n{1000 + n}\nLast{n}\nFirst{n}\n{rng.randint(0, 40) / 10}\n{rng.randint(0, 140)}\n"
                  f"Major{n}\n")


def main():
    program, students = sys.argv[1], int(sys.argv[2])
    {"ketralis": ketralis, "ketralis-rejected": ketralis_rejected, "corvalin": corvalin,
     "fennimar": fennimar}[program](students, sys.stdout)


if __name__ == "__main__":
    main()
