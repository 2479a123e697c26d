"""The whole-program cases: what a case directory holds, and running the built program on one in a fresh
directory. run_case.py checks a case with it and record_case.py drafts one, so both see a case alike.

A case is a directory holding:
  input       the bytes on standard input
  arguments   the command-line arguments, one a line (none: the program is run without arguments)
  stdout      the exact expected standard output
  REPORT      the exact expected report file (named as the program names it), when the case checks it
  no-report   present (empty) when no file of the report's name may exist after the run
  stderr      the exact expected standard error (none: nothing may be written there)
  interleaved the exact expected standard output and standard error together, when both are one pipe:
              where a warning comes in the dialogue (the case then has no stdout or stderr file)
  status      the expected exit status (none: 0)
  setup       one word, what stands in the directory under the report's name before the run:
              existing  a file with the bytes of `existing` in the case
              readonly  the same, made read-only, and the program run without the power to override
                        file permissions (root's DAC override)
              directory a directory
              full      a symbolic link to /dev/full
              fifo      a named pipe that nobody reads
              held      the report of another run of the program, in the same directory, which holds it
                        open while the case runs: that run is given the answers of `held-input` with its
                        standard input left open, and the case starts once it waits for more; then its
                        input ends, and the report the case checks is the one that run wrote
              null-held a symbolic link to /dev/null, which another run holds open while the case runs, as
                        for held (given `held-input`)
              held-then-freed  the same other run, holding the report while the case's program starts and
                        looks at it, ended (its report whole) before the case's input is given
  report-is   one word, the standard stream that the report's own file is when the program starts:
              stdout    its standard output goes to that file (made empty first, as a shell's > makes it)
              stderr    its standard error goes to that file
              stdin     its standard input comes from that file, which holds the case's input
              (the case's REPORT file is then what that file holds afterwards)
  REPORT.bak  the exact expected earlier report kept beside the report (named as the program names it, with
              .bak), a regular file of its own; without it, no file of that name may exist after the run,
              but one that `bak-setup` put there, left as it was. No REPORT.bak.tmp, the copy made for it,
              may be left either way.
  bak-setup   one word, what stands under the name REPORT.bak (or beside it) before the run:
              existing  a file with the bytes of `bak-existing`
              directory a directory
              symlink   a symbolic link to the file link-target.txt beside it, whose bytes must not change
              hardlink  a hard link to the report that `setup` put in place
              fifo      a named pipe that nobody reads
              stale     no REPORT.bak, but a REPORT.bak.tmp holding a copy left by a run that was killed
              stale-symlink  no REPORT.bak, but a REPORT.bak.tmp that is a symbolic link to the file
                        link-target.txt beside it, whose bytes must not change
              report-links-here  a file with the bytes of `bak-existing`, and the report (no `setup`) a
                        symbolic link to it
              no-new-file  nothing, and the directory made one that takes no new file (read-only), the
                        program run without root's power to override file permissions
  copy-is     stdin: standard input comes from the file REPORT.bak.tmp, the name of the copy made for
              REPORT.bak, which holds the case's input and must hold it still afterwards
  bak-is      stderr: standard error goes to the file REPORT.bak (made empty first, as 2> makes it), whose
              bytes are then the case's standard error
  streams-files  present (empty) when each standard stream is a file of its own beside the report: standard
              input comes from answers.txt, which holds the case's input, and standard output and error go
              to out.txt and err.txt, whose bytes are then checked as the case's stdout and stderr
  closed      the standard descriptors (0, 1, 2) the program is started without, one a line (a program
              built for Windows: the standard handles, left out by the launcher START_WITHOUT names)
  held-elsewhere  for report_in_use.py only: how many milliseconds another program holds the report open
              (then `locked`: shared, but locked whole); such a case is indexed `  windows-only: why`
  limits      resource limits the program is started under, one a line:
              fsize BYTES  the largest file it may write (RLIMIT_FSIZE); past it a write fails, EFBIG
              stack BYTES  the most stack it may use (RLIMIT_STACK)

Any of input, stdout, stderr, existing, held-input and REPORT may be given instead as a recipe, FILE.recipe, which
builds it from other files, one instruction a line, in order:
  PIECE       the bytes of PIECE, a path relative to the recipe's directory: a file, or itself a recipe
  PIECE * N   the same, N times over
  cut N       what the lines before have built, cut after its first N bytes
  lines N     what the lines before have built, cut after its first N lines (line feeds)
so that a session of thousands of students is a few small pieces, each to be checked by eye, and a case
can reuse another's files ("../several-students/input").

Standard input is a pipe, and so are standard output and standard error (one pipe for both when the case
has `interleaved`).
"""
import fcntl
import os
import re
import resource
import stat
import struct
import subprocess
import tempfile
import termios
import time

LIMITS = {"fsize": resource.RLIMIT_FSIZE, "stack": resource.RLIMIT_STACK}
SETUPS = ("existing", "readonly", "directory", "full", "fifo", "held", "null-held", "held-then-freed")
BAK_SETUPS = ("existing", "directory", "symlink", "hardlink", "fifo", "stale", "stale-symlink", "no-new-file")
LINK_TARGET = "link-target.txt"
LINK_TARGET_BYTES = b"the link's target, which a run must not write\r\n"
STALE_COPY = b"a copy left by a run that was killed"
# Root's power over file permissions, taken away so that a read-only file or folder holds.
WITHOUT_OVERRIDE = ["setpriv", "--bounding-set=-dac_override,-dac_read_search", "--inh-caps=-all", "--"]


def read_file(path, default=None):
    if not os.path.exists(path):
        return default
    with open(path, "rb") as f:
        return f.read()


def first_lines(built, count, where):
    """The first `count` lines of `built`, each with its line feed."""
    end = 0
    for _ in range(count):
        feed = built.find(b"\n", end)
        if feed < 0:
            raise ValueError(f"{where}: fewer than {count} lines to keep")
        end = feed + 1
    return built[:end]


def build(recipe):
    """The bytes that the recipe file at `recipe` builds."""
    here = os.path.dirname(recipe)
    built = b""
    for number, line in enumerate(read_file(recipe).decode().splitlines(), start=1):
        words = line.split()
        if len(words) == 2 and words[0] == "cut" and words[1].isdigit():
            built = built[:int(words[1])]
        elif len(words) == 2 and words[0] == "lines" and words[1].isdigit():
            built = first_lines(built, int(words[1]), f"{recipe}:{number}")
        elif len(words) in (1, 3) and (len(words) == 1 or (words[1] == "*" and words[2].isdigit())):
            piece = case_file(here, words[0])
            if piece is None:
                raise ValueError(f"{recipe}:{number}: no file {words[0]!r}")
            built += piece * (int(words[2]) if len(words) == 3 else 1)
        else:
            raise ValueError(f"{recipe}:{number}: not an instruction: {line!r}")
    return built


def case_file(case, name, default=None):
    """The bytes of the case's file `name`, read from it or built from its recipe; `default` when neither
    is there."""
    path = os.path.join(case, name)
    if os.path.exists(path):
        return read_file(path)
    if os.path.exists(path + ".recipe"):
        return build(path + ".recipe")
    return default


def has_recipe(case, name):
    return not os.path.exists(os.path.join(case, name)) and os.path.exists(os.path.join(case, name + ".recipe"))


def first_prompt_end(stdout):
    """Where the first prompt ends in a program's standard output: after the first ": " that ends a line
    (the banner's "Author: " does not)."""
    return re.search(rb": (?=\n|$)", stdout).end()


# A line that tells of an answer (not taken, taken otherwise than typed, or reaching a limit), written when
# standard input is not a terminal.
NOTE = re.compile(rb"^[a-z]+: line [0-9]+: [^\n]*\n", re.M)


def split_notes(stderr):
    """The lines of `stderr` that tell of answers, and the rest of it."""
    return NOTE.findall(stderr), NOTE.sub(b"", stderr)


def arguments(case):
    text = read_file(os.path.join(case, "arguments"))
    # Bytes that are not UTF-8 pass to the program as they are.
    return text.decode("utf-8", "surrogateescape").split("\n")[:-1] if text is not None else []


def limits(case):
    """The case's resource limits, as (resource, bytes) pairs."""
    pairs = []
    for line in read_file(os.path.join(case, "limits"), b"").decode().splitlines():
        words = line.split()
        if len(words) != 2 or words[0] not in LIMITS or not words[1].isdigit():
            raise ValueError(f"{case}/limits: not a limit: {line!r}")
        pairs.append((LIMITS[words[0]], int(words[1])))
    return pairs


def prepare(case, work, report):
    """Puts in the directory `work` what the case's setup stands under the report's name; returns what the
    program's command must begin with (the wrapper taking away root's power over file permissions)."""
    setup = read_file(os.path.join(case, "setup"), b"").decode().strip()
    target = os.path.join(work, report)
    wrapper = []
    if setup in ("existing", "readonly"):
        with open(target, "wb") as f:
            f.write(case_file(case, "existing", b""))
        if setup == "readonly":
            os.chmod(target, 0o444)
            if os.geteuid() == 0:
                # Root writes through a read-only file; without this the case would test nothing.
                wrapper = WITHOUT_OVERRIDE
    elif setup == "directory":
        os.mkdir(target)
    elif setup == "full":
        os.symlink("/dev/full", target)
    elif setup == "null-held":
        os.symlink("/dev/null", target)  # the holding run is started by run()
    elif setup == "fifo":
        os.mkfifo(target)
    elif setup in ("held", "held-then-freed"):
        pass  # the holding run is started by run()
    elif setup:
        raise ValueError(f"{case}: unknown setup {setup!r}")
    return wrapper


def bak_setup(case):
    return read_file(os.path.join(case, "bak-setup"), b"").decode().strip()


def prepare_bak(case, work, report):
    """Puts in `work` what the case's bak-setup stands under REPORT.bak; returns the wrapper the program's
    command must begin with, if any."""
    setup = bak_setup(case)
    target = os.path.join(work, report + ".bak")
    if setup == "existing":
        with open(target, "wb") as f:
            f.write(case_file(case, "bak-existing", b""))
    elif setup == "directory":
        os.mkdir(target)
    elif setup in ("symlink", "stale-symlink"):
        with open(os.path.join(work, LINK_TARGET), "wb") as f:
            f.write(LINK_TARGET_BYTES)
        os.symlink(LINK_TARGET, target if setup == "symlink" else target + ".tmp")
    elif setup == "hardlink":
        os.link(os.path.join(work, report), target)
    elif setup == "fifo":
        os.mkfifo(target)
    elif setup == "stale":
        with open(target + ".tmp", "wb") as f:
            f.write(STALE_COPY)
    elif setup == "report-links-here":
        with open(target, "wb") as f:
            f.write(case_file(case, "bak-existing", b""))
        os.symlink(report + ".bak", os.path.join(work, report))
    elif setup == "no-new-file":
        os.chmod(work, 0o555)
        if os.geteuid() == 0:
            return WITHOUT_OVERRIDE
    elif setup:
        raise ValueError(f"{case}: unknown bak-setup {setup!r}")
    return []


def bak_problems(case, work, report):
    """What is wrong with REPORT.bak and its copy after the run, as the case expects them: a list of
    sentences, empty when all is well."""
    problems = []
    target = os.path.join(work, report + ".bak")
    setup = bak_setup(case)
    expected = case_file(case, report + ".bak")
    if read_file(os.path.join(case, "copy-is"), b"").strip():
        if read_file(target + ".tmp") != case_file(case, "input"):
            problems.append(f"{report}.bak.tmp, the file of standard input, does not hold the answers still")
    elif os.path.lexists(target + ".tmp"):
        problems.append(f"{report}.bak.tmp, the copy for {report}.bak, was left")
    if setup in ("symlink", "stale-symlink") and read_file(os.path.join(work, LINK_TARGET)) != LINK_TARGET_BYTES:
        problems.append(f"the file a symbolic link pointed to was written")
    if read_file(os.path.join(case, "bak-is"), b"").strip():
        return problems  # the file is standard error, compared as such
    if expected is not None:
        if os.path.islink(target) or not os.path.isfile(target):
            problems.append(f"{report}.bak is no regular file of its own")
        elif os.stat(target).st_nlink != 1:
            problems.append(f"{report}.bak has another name (a hard link)")
        elif read_file(target) != expected:
            problems.append(f"{report}.bak holds {read_file(target)[:200]!r}, expected {expected[:200]!r}")
        return problems
    left_as_it_was = {
        "": lambda: not os.path.lexists(target),
        "stale": lambda: not os.path.lexists(target),
        "stale-symlink": lambda: not os.path.lexists(target),
        "no-new-file": lambda: not os.path.lexists(target),
        "existing": lambda: read_file(target) == case_file(case, "bak-existing", b"") and not os.path.islink(target),
        "directory": lambda: os.path.isdir(target) and not os.listdir(target),
        "symlink": lambda: os.path.islink(target),
        "hardlink": lambda: os.path.samefile(target, os.path.join(work, report)),
        "fifo": lambda: stat.S_ISFIFO(os.lstat(target).st_mode),
        "report-links-here": lambda: read_file(target) == case_file(case, "bak-existing", b"") and
        os.path.islink(os.path.join(work, report)),
    }[setup]
    if not left_as_it_was():
        problems.append(f"{report}.bak was made or changed, and the case expects none" if not setup else
                        f"{report}.bak is not left as bak-setup {setup} put it")
    return problems


# Under load, wine now and then fails to start a program at all: nothing is written, and the status is 1.
# Every program here writes its opening before anything else can go wrong, so a run under the emulator
# that wrote nothing, left its folder as it was and ended so is made again, twice at most; any other
# failure is the program's. (A program started without standard output and error writes nothing where
# it can be seen, but makes or keeps its report: it is not started twice, which would find the first
# run's report.)
EMULATOR_STARTS = 3


def folder_state(folder):
    """What the directory `folder` holds, to tell whether a run changed it: None for no folder given."""
    if folder is None:
        return None
    state = []
    for entry in sorted(os.listdir(folder)):
        status = os.lstat(os.path.join(folder, entry))
        state.append((entry, status.st_size, status.st_mtime_ns))
    return state


def run_started(command, emulator, **options):
    """subprocess.run(command, **options), made again while `emulator` (when given) failed to start it."""
    for attempt in range(EMULATOR_STARTS if emulator else 1):
        before = folder_state(options.get("cwd"))
        run = subprocess.run(command, **options)
        if run.returncode != 1 or run.stdout or run.stderr or folder_state(options.get("cwd")) != before:
            break
    return run


def run(program, case, report, work, timeout=20, emulator=(), limited=None, before_start=None):
    """Runs the program on the case in the directory `work`, prepared as the case says, through
    `emulator` (such as wine) when one is given, under the case's limits or those given as `limited`,
    calling `before_start` with `work` once it is prepared when one is given; returns the
    subprocess.CompletedProcess (raises subprocess.TimeoutExpired when it does not end in time)."""
    stdin = case_file(case, "input")
    if stdin is None:
        raise ValueError(f"{case}: no input file")
    closed = [int(fd) for fd in read_file(os.path.join(case, "closed"), b"").split()]
    # A program built for Windows is started without those standard handles by the launcher that
    # START_WITHOUT names: a descriptor closed under the emulator is not a missing handle.
    # (The Windows cases name it; any other emulator, a namespace without /dev say, has the descriptors
    # closed as they are natively.)
    launcher = []
    if closed and emulator and "START_WITHOUT" in os.environ:
        launcher = [os.environ["START_WITHOUT"], "".join(str(fd) for fd in closed)]
        closed = []
    wrapper = prepare(case, work, report)
    wrapper = prepare_bak(case, work, report) or wrapper
    command = wrapper + list(emulator) + launcher + [os.path.abspath(program)] + arguments(case)
    if before_start:
        before_start(work)
    if limited is None:
        limited = limits(case)

    def start_child():
        for kind, size in limited:
            resource.setrlimit(kind, (size, size))
        for fd in closed:
            os.close(fd)

    interleaved = os.path.exists(os.path.join(case, "interleaved"))
    holder = None
    setup = read_file(os.path.join(case, "setup"), b"").decode().strip()
    if setup in ("held", "null-held", "held-then-freed"):
        holder = start_holder([*emulator, os.path.abspath(program)], case, work, report)
    streams = {"input": stdin, "stdout": subprocess.PIPE,
               "stderr": subprocess.STDOUT if interleaved else subprocess.PIPE}
    report_is = read_file(os.path.join(case, "report-is"), b"").decode().strip()
    bak_is = read_file(os.path.join(case, "bak-is"), b"").decode().strip()
    opened = None
    if bak_is:
        if bak_is != "stderr":
            raise ValueError(f"{case}: unknown bak-is {bak_is!r}")
        opened = open(os.path.join(work, report + ".bak"), "wb")
        streams["stderr"] = opened
    copy_is = read_file(os.path.join(case, "copy-is"), b"").decode().strip()
    if copy_is:
        if copy_is != "stdin" or report_is:
            raise ValueError(f"{case}: unknown copy-is {copy_is!r}, or one with report-is")
        with open(os.path.join(work, report + ".bak.tmp"), "wb") as f:
            f.write(stdin)
        opened = open(os.path.join(work, report + ".bak.tmp"), "rb")
        del streams["input"]
        streams["stdin"] = opened
    if report_is:
        target = os.path.join(work, report)
        if report_is == "stdin":
            with open(target, "wb") as f:
                f.write(stdin)
            opened = open(target, "rb")
            del streams["input"]
        elif report_is in ("stdout", "stderr"):
            opened = open(target, "wb")
        else:
            raise ValueError(f"{case}: unknown report-is {report_is!r}")
        streams[report_is] = opened
    files = {}
    if os.path.exists(os.path.join(case, "streams-files")):
        if report_is or interleaved:
            raise ValueError(f"{case}: streams-files with report-is or interleaved")
        with open(os.path.join(work, "answers.txt"), "wb") as f:
            f.write(stdin)
        del streams["input"]
        for name, file in (("stdin", "answers.txt"), ("stdout", "out.txt"), ("stderr", "err.txt")):
            files[name] = os.path.join(work, file)
            streams[name] = open(files[name], "rb" if name == "stdin" else "wb")
    try:
        if setup == "held-then-freed":
            run = run_freed(command, holder, streams, cwd=work, timeout=timeout,
                            preexec_fn=start_child if closed or limited else None)
        else:
            run = run_started(command, emulator, cwd=work, timeout=timeout,
                              preexec_fn=start_child if closed or limited else None, **streams)
        # What went to the report's own file, or to a file of its own, came back through no pipe.
        for name in ("stdout", "stderr"):
            if name in files:
                streams[name].close()
                setattr(run, name, read_file(files[name]))
            elif getattr(run, name) is None:
                setattr(run, name, b"")
        if bak_is:
            opened.close()
            run.stderr = read_file(os.path.join(work, report + ".bak"))
        return run
    finally:
        for name in files:
            streams[name].close()
        if opened is not None:
            opened.close()
        if holder is not None:
            end_holder(holder)
        # A folder made to take no new file is made one that can be cleaned up.
        os.chmod(work, 0o700)


def run_freed(command, holder, streams, timeout, **options):
    """Runs `command` while `holder` holds the report, until it waits for its first answer (having looked
    at the report), then ends the holder, and only then gives the command its input."""
    given = streams.pop("input")
    child = subprocess.Popen(command, stdin=subprocess.PIPE, **streams, **options)
    try:
        if not wait_for_more(child):
            raise ValueError("the program did not wait for its first answer")
        end_holder(holder)
        stdout, stderr = child.communicate(given, timeout=timeout)
    except BaseException:
        child.kill()
        child.wait()
        raise
    return subprocess.CompletedProcess(command, child.returncode, stdout, stderr)


def waiting_for_input(pid):
    """Tells whether the process is blocked reading its standard input (Linux on x86_64 or aarch64)."""
    read = {"x86_64": "0", "aarch64": "63"}.get(os.uname().machine)
    try:
        with open(f"/proc/{pid}/syscall") as f:
            return f.read().split()[:2] == [read, "0x0"]
    except OSError:
        return False


def unread(pipe):
    """How many bytes written to `pipe` have not been read from it yet."""
    return struct.unpack("i", fcntl.ioctl(pipe, termios.FIONREAD, b"\0\0\0\0"))[0]


def wait_for_more(child, also=lambda: True):
    """Waits until the program started as `child` has taken every byte given on its standard input and
    waits for more (and `also` holds); tells whether it came to that within 10 seconds."""
    deadline = time.monotonic() + 10
    while unread(child.stdin) > 0 or not waiting_for_input(child.pid) or not also():
        if child.poll() is not None or time.monotonic() > deadline:
            return False
        time.sleep(0.005)
    return True


def start_holder(command, case, work, report):
    """Starts the run that holds the report (setup `held`) and returns it once it has made the report
    and waits for more input."""
    answers = case_file(case, "held-input")
    if answers is None:
        raise ValueError(f"{case}: setup held and no held-input file")
    # Its output goes to a file of its own: to /dev/null it would be the report's file where the report is
    # a link to /dev/null, and that run would refuse it.
    with tempfile.TemporaryFile() as output:
        holder = subprocess.Popen(command, cwd=work, stdin=subprocess.PIPE, stdout=output, stderr=output)
    holder.stdin.write(answers)
    holder.stdin.flush()
    if not wait_for_more(holder, lambda: os.path.exists(os.path.join(work, report))):
        end_holder(holder)
        raise ValueError(f"{case}: the holding run did not make {report} and wait for more input")
    return holder


def end_holder(holder):
    holder.stdin.close()
    try:
        holder.wait(timeout=10)
    except subprocess.TimeoutExpired:
        holder.kill()
        holder.wait()
