#!/usr/bin/env python3
"""Packages the build with cpack into a fresh directory and checks that the .tar.gz and the .deb each
hold every program, executable, its manual page, its example answer file and the report it gives, the
README for those who use the programs and the copyright file (the pages and the README compressed in the
.deb, as Debian wants them); that the .deb's programs are linked dynamically, as Debian links its
programs; and that the .deb depends on what they need: the C and C++ libraries, with the versions they
need where dpkg-shlibdeps (of dpkg-dev) is there to find them.

Usage: check_package.py CPACK BUILD_DIR PACKAGE_NAME VERSION BINDIR MANDIR PROGRAM=REPORT...
       (BINDIR and MANDIR relative to the prefix, as GNUInstallDirs names them)
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile


def wanted(package, bindir, mandir, programs, compressed=""):
    """The files a package must hold, relative to its prefix, with whether each must be executable;
    `compressed` ends the name of each file that the package holds compressed."""
    doc = f"share/doc/{package}"
    files = {}
    for name, report in programs.items():
        files[f"{bindir}/{name}"] = True
        files[f"{mandir}/man1/{name}.1{compressed}"] = False
        files[f"{doc}/examples/{name}-answers.txt"] = False
        files[f"{doc}/examples/{report}"] = False
    files[f"{doc}/README{compressed}"] = False
    files[f"{doc}/copyright"] = False
    return files


def make_packages(cpack, build, out, package, version):
    """Runs cpack on the build into `out`: (the .tar.gz's paths, the .deb's paths, problems)."""
    run = subprocess.run([cpack, "--config", os.path.join(build, "CPackConfig.cmake"), "-B", out],
                         cwd=build, capture_output=True, text=True, timeout=240)
    if run.returncode != 0:
        return [], [], [f"cpack failed:\n{run.stdout}\n{run.stderr}"]
    tarballs = glob.glob(os.path.join(out, f"{package}-{version}-*.tar.gz"))
    debs = glob.glob(os.path.join(out, f"{package}_{version}_*.deb"))
    problems = []
    if len(tarballs) != 1 or len(debs) != 1:
        problems.append(f"cpack made {sorted(os.listdir(out))}, expected one .tar.gz and one .deb")
    return tarballs, debs, problems


def check_tarball(path, files):
    problems = []
    with tarfile.open(path) as tar:
        members = {member.name.split("/", 1)[1]: member for member in tar.getmembers() if "/" in member.name}
    for file, executable in files.items():
        member = members.get(file)
        if member is None or not member.isfile():
            problems.append(f"{os.path.basename(path)} lacks {file}")
        elif executable and not member.mode & 0o111:
            problems.append(f"{os.path.basename(path)}: {file} is not executable")
    return problems


def linking_problems(path):
    """What is wrong with how the .deb's programs are linked: each must name the dynamic loader and the
    shared C library it needs (readelf, of binutils), and `file` must call it dynamically linked."""
    problems = []
    with tempfile.TemporaryDirectory() as unpacked:
        subprocess.run(["dpkg-deb", "-x", path, unpacked], check=True)
        for program in sorted(glob.glob(os.path.join(unpacked, "usr", "bin", "*"))):
            name = os.path.basename(program)
            headers = subprocess.run(["readelf", "-l", program], capture_output=True, text=True).stdout
            dynamic = subprocess.run(["readelf", "-d", program], capture_output=True, text=True).stdout
            if "Requesting program interpreter" not in headers:
                problems.append(f"{name} names no dynamic loader")
            if "Shared library: [libc.so.6]" not in dynamic:
                problems.append(f"{name} does not need the shared C library")
            if shutil.which("file"):
                kind = subprocess.run(["file", "-b", program], capture_output=True, text=True).stdout
                if "dynamically linked" not in kind:
                    problems.append(f"file calls {name} {kind.strip()!r}")
    return [f"{os.path.basename(path)}: {problem}" for problem in problems]


def check_deb(path, package, version, files):
    with open(path, "rb") as f:
        if f.read(21) != b"!<arch>\ndebian-binary":
            return [f"{os.path.basename(path)} is not a Debian package"]
    if not shutil.which("dpkg-deb"):
        return []
    problems = []
    fields = subprocess.run(["dpkg-deb", "-f", path, "Package", "Version"], capture_output=True, text=True)
    if fields.stdout != f"Package: {package}\nVersion: {version}\n":
        problems.append(f"{os.path.basename(path)} fields: {fields.stdout!r} {fields.stderr!r}")
    depends = subprocess.run(["dpkg-deb", "-f", path, "Depends"], capture_output=True, text=True).stdout.strip()
    libraries = [entry.strip() for entry in depends.split(",") if entry.strip()]
    problems += linking_problems(path)
    for library in ("libc6", "libgcc-s1", "libstdc++6"):
        if not any(entry.split()[0] == library for entry in libraries):
            problems.append(f"{os.path.basename(path)} depends on {depends!r}, without {library}")
    # A sanitizer build's runtime comes without a version from dpkg-shlibdeps; the libraries every build
    # links must have theirs.
    if shutil.which("dpkg-shlibdeps"):
        for entry in libraries:
            if entry.split()[0] in ("libc6", "libgcc-s1", "libstdc++6") and not re.fullmatch(
                    r"[a-z0-9.+-]+ \(>= [^()]+\)", entry):
                problems.append(f"{os.path.basename(path)} depends on {entry!r} with no version")
    listing = subprocess.run(["dpkg-deb", "-c", path], capture_output=True, text=True).stdout.splitlines()
    entries = {line.split()[-1]: line.split()[0] for line in listing if line.split()}
    for file, executable in files.items():
        mode = entries.get(f"./usr/{file}")
        if mode is None or not mode.startswith("-"):
            problems.append(f"{os.path.basename(path)} lacks /usr/{file}")
        elif executable and "x" not in mode:
            problems.append(f"{os.path.basename(path)}: /usr/{file} is not executable")
    return problems


def main():
    cpack, build, package, version, bindir, mandir = sys.argv[1:7]
    programs = dict(argument.split("=", 1) for argument in sys.argv[7:])
    with tempfile.TemporaryDirectory() as out:
        tarballs, debs, problems = make_packages(cpack, build, out, package, version)
        for tarball in tarballs:
            problems += check_tarball(tarball, wanted(package, bindir, mandir, programs))
        for deb in debs:
            problems += check_deb(deb, package, version, wanted(package, bindir, mandir, programs, ".gz"))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
