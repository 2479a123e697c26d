#!/usr/bin/env python3
"""Runs a whole-program case many times with a stack of STACK bytes (RLIMIT_STACK), in place of the case's
own limits: every run must come out as the case says. Where the stack starts within its limit differs
from run to run (the kernel places it at random), so that a program that needs nearly all of it fails in
some runs only.

Usage: small_stack_runs.py RUNS STACK PROGRAM CASE_DIR REPORT_NAME
"""
import resource
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "case"))
import run_case


def main():
    runs, stack = int(sys.argv[1]), int(sys.argv[2])
    program, case, report = sys.argv[3:6]
    failed = 0
    for _ in range(runs):
        if not run_case.check(program, case, report, limited=[(resource.RLIMIT_STACK, stack)]):
            failed += 1
    if failed:
        print(f"{failed} of {runs} runs with {stack} bytes of stack did not come out as the case says")
        return 1
    print(f"{runs} runs with {stack} bytes of stack, each as the case says")
    return 0


if __name__ == "__main__":
    sys.exit(main())
