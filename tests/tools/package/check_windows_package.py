#!/usr/bin/env python3
"""Packages a Windows build with cpack into a fresh directory and checks the .zip as a user of it finds it:
one folder holding each program's .exe, README.txt (the one written for Windows users) and each manual page
as plain text with ASCII hyphens and quotes, the texts with carriage return and line feed between lines
and, when not plain ASCII, in UTF-8 with a byte order mark, and the examples folder with each answer file
as such a text and each report byte for byte, and nothing else; and, unpacked, each program shows its --version, its help with /?, and gives its
example's report, run from the examples folder it comes with.

Usage: check_windows_package.py CPACK BUILD_DIR PACKAGE_NAME VERSION TITLE SOURCE_DIR PROGRAM=REPORT...
                                [-- EMULATOR...]
       (TITLE: the package's name as --version shows it)
       (EMULATOR: the command that runs the programs, such as wine, when this is not Windows)
"""
import glob
import os
import re
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "case"))
from run_example import run_example


BYTE_ORDER_MARK = b"\xef\xbb\xbf"


def as_windows_text(text):
    """The bytes of `text` as the package writes a text: CR LF, and a byte order mark unless ASCII."""
    text = text.replace(b"\n", b"\r\n")
    return text if text.isascii() else BYTE_ORDER_MARK + text


def text_problems(name, text):
    if not text:
        return [f"{name} is empty"]
    if re.search(rb"(?<!\r)\n|\r(?!\n)", text):
        return [f"{name} breaks a line otherwise than with carriage return and line feed"]
    if not text.isascii() and not text.startswith(BYTE_ORDER_MARK):
        return [f"{name} is not ASCII, and has no byte order mark to say it is UTF-8"]
    return []


def page_problems(name, program, text):
    problems = text_problems(name, text)
    lines = text.decode("utf-8-sig", errors="replace").split("\r\n")
    # Plain text: no bold or underline made by overstriking, no terminal escape.
    if re.search(rb"[\x08\x1b]", text):
        problems.append(f"{name} holds backspaces or escapes")
    if not lines[0].startswith(f"{program.upper()}(1)") or "NAME" not in lines or "EXIT STATUS" not in lines:
        problems.append(f"{name} is not the manual page of {program}: {lines[:5]!r}")
    # What a user copies from it must work when typed: the hyphens of options, the quotes.
    typeset = [c for c in "\u2010\u2011\u2212\u2018\u2019\u201c\u201d" if c in "".join(lines)]
    if typeset:
        problems.append(f"{name} holds typeset characters {typeset!r} in place of ASCII ones")
    return problems


def check_contents(archive, folder, programs, source):
    """What the .zip holds: returns the problems found."""
    problems = []
    with zipfile.ZipFile(archive) as package:
        names = set(package.namelist())
        def member(name):
            path = f"{folder}/{name}"
            if path not in names:
                problems.append(f"{os.path.basename(archive)} lacks {path}")
                return None
            return package.read(path)

        for program in programs:
            executable = member(f"{program}.exe")
            if executable is not None and not executable.startswith(b"MZ"):
                problems.append(f"{program}.exe is not a Windows program")
            page = member(f"{program}.txt")
            if page is not None:
                problems += page_problems(f"{program}.txt", program, page)
        readme = member("README.txt")
        if readme is not None:
            with open(os.path.join(source, "cmake", "windows", "README.txt"), "rb") as f:
                expected = as_windows_text(f.read())
            if readme != expected:
                problems.append("README.txt is not cmake/windows/README.txt as a text for Windows")
        # The answer files as an older Notepad shows them right; the reports as the programs write them.
        for program, report in programs.items():
            answers = f"{program}-answers.txt"
            for example, as_held in ((answers, as_windows_text), (report, lambda text: text)):
                held = member(f"examples/{example}")
                with open(os.path.join(source, "examples", example), "rb") as f:
                    expected = as_held(f.read())
                if held is None:
                    continue
                if example == answers:
                    problems += text_problems(f"examples/{example}", held)
                if held != expected:
                    problems.append(f"examples/{example} in the .zip is not the checkout's as Windows wants it")
        examples = {name for name in names if name.startswith(f"{folder}/examples/") and not name.endswith("/")}
        expected = {f"{folder}/examples/{name}" for program, report in programs.items()
                    for name in (f"{program}-answers.txt", report)}
        problems += [f"{os.path.basename(archive)} holds {name}, which is no example" for name in
                     sorted(examples - expected)]
    return problems


def check_programs(unpacked, programs, version, title, emulator):
    problems = []
    examples = os.path.join(unpacked, "examples")
    for program, report in programs.items():
        executable = os.path.join(unpacked, f"{program}.exe")
        with tempfile.TemporaryDirectory() as work:
            run = subprocess.run([*emulator, executable, "--version"], cwd=work, capture_output=True, timeout=60)
            if (run.returncode, run.stdout, run.stderr) != (0, f"{program} ({title}) {version}\n".encode(), b""):
                problems.append(f"{program} --version: status {run.returncode}, output {run.stdout!r}, "
                                f"errors {run.stderr!r}")
            help_asked = [subprocess.run([*emulator, executable, option], cwd=work, capture_output=True,
                                         timeout=60) for option in ("--help", "/?")]
            if help_asked[1].returncode != 0 or help_asked[1].stdout != help_asked[0].stdout:
                problems.append(f"{program} /?: status {help_asked[1].returncode}, not the help of --help")
        problems += [f"{program} on its example: {problem}" for problem in
                     run_example(executable, os.path.join(examples, f"{program}-answers.txt"),
                                 os.path.join(examples, report), emulator)]
    return problems


def main():
    arguments = sys.argv[1:]
    emulator = []
    if "--" in arguments:
        emulator = arguments[arguments.index("--") + 1:]
        arguments = arguments[:arguments.index("--")]
    cpack, build, package, version, title, source = arguments[:6]
    programs = dict(argument.split("=", 1) for argument in arguments[6:])
    with tempfile.TemporaryDirectory() as out:
        run = subprocess.run([cpack, "--config", os.path.join(build, "CPackConfig.cmake"), "-B", out],
                             cwd=build, capture_output=True, text=True, timeout=240)
        if run.returncode != 0:
            print(run.stdout, run.stderr)
            return 1
        made = sorted(name for name in os.listdir(out) if os.path.isfile(os.path.join(out, name)))
        archives = glob.glob(os.path.join(out, f"{package}-{version}-*.zip"))
        if len(archives) != 1 or len(made) != 1:
            print(f"cpack made {made}, expected one .zip")
            return 1
        archive = archives[0]
        folder = os.path.basename(archive)[:-len(".zip")]
        problems = check_contents(archive, folder, programs, source)
        with tempfile.TemporaryDirectory() as unpacked:
            with zipfile.ZipFile(archive) as zipped:
                zipped.extractall(unpacked)
            problems += check_programs(os.path.join(unpacked, folder), programs, version, title, emulator)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
