#!/usr/bin/env python3
"""Configures and builds the source tree as a packager would, with -DBUILD_TESTING=OFF, in a fresh
directory: neither GoogleTest nor Python may be looked for, and the programs must build and answer
--version.

Usage: check_without_tests.py CMAKE GENERATOR CXX_COMPILER SOURCE_DIR PROGRAM...
"""
import os
import re
import subprocess
import sys
import tempfile


def main():
    cmake, generator, compiler, source = sys.argv[1:5]
    programs = sys.argv[5:]
    with tempfile.TemporaryDirectory() as build:
        for step in ([cmake, "-S", source, "-B", build, "-G", generator, "-DBUILD_TESTING=OFF",
                      "-DCMAKE_BUILD_TYPE=Release", f"-DCMAKE_CXX_COMPILER={compiler}"],
                     [cmake, "--build", build, "-j", "2"]):
            run = subprocess.run(step, capture_output=True, text=True, timeout=240)
            if run.returncode != 0:
                print(" ".join(step), run.stdout, run.stderr, sep="\n")
                return 1
        problems = []
        with open(os.path.join(build, "CMakeCache.txt")) as f:
            looked_for = [line.split(":")[0] for line in f if re.match(r"_?(GTest|GTEST|Python)", line)]
        if looked_for:
            problems.append(f"without the tests the build still looks for {', '.join(looked_for)}")
        for name in programs:
            program = os.path.join(build, "bin", name)
            run = subprocess.run([program, "--version"], capture_output=True, text=True, timeout=20) \
                if os.access(program, os.X_OK) else None
            if run is None or run.returncode != 0 or not run.stdout.startswith(f"{name} "):
                problems.append(f"{name} was not built, or its --version failed")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
