#!/usr/bin/env python3
"""Configures the source tree in a fresh directory as if GoogleTest were not installed: the configure must
fail saying which package to install and that -DBUILD_TESTING=OFF builds the programs alone.

Usage: check_missing_googletest.py CMAKE GENERATOR CXX_COMPILER SOURCE_DIR
"""
import subprocess
import sys
import tempfile


def main():
    cmake, generator, compiler, source = sys.argv[1:5]
    with tempfile.TemporaryDirectory() as build:
        run = subprocess.run([cmake, "-S", source, "-B", build, "-G", generator, "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON",
                              f"-DCMAKE_CXX_COMPILER={compiler}"], capture_output=True, text=True, timeout=120)
    told = " ".join((run.stdout + run.stderr).split())
    problems = []
    if run.returncode == 0:
        problems.append("the configure went on without GoogleTest")
    for needed in ("install the package libgtest-dev", "-DBUILD_TESTING=OFF to build the programs alone"):
        if needed not in told:
            problems.append(f"the configure does not say {needed!r}:\n{run.stdout}{run.stderr}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
