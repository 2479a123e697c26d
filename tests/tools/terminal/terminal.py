"""Running a program under a pseudo-terminal for the tests: starting it with the screen holding exactly what
it writes, reading what it shows, and telling when it waits for an answer.

A wait is recognised as the program blocked in a read of its standard input (/proc/PID/syscall) after it
has shown something new that ends with ": ".
"""
import os
import platform
import pty
import re
import signal
import select
import termios
import time

READ_SYSCALL = {"x86_64": "0", "aarch64": "63"}.get(platform.machine())


def blocked_reading_input(pid):
    try:
        with open(f"/proc/{pid}/syscall") as f:
            fields = f.read().split()
        if READ_SYSCALL is not None:
            return fields[:2] == [READ_SYSCALL, "0x0"]
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "S"
    except (OSError, IndexError):
        return False


def drain(fd, screen, seconds):
    """Adds what the program shows within `seconds` to `screen`; returns False once the terminal is closed."""
    ready, _, _ = select.select([fd], [], [], seconds)
    if not ready:
        return True
    try:
        data = os.read(fd, 65536)
    except OSError:
        return False
    screen.extend(data)
    return bool(data)


def wait_for_read(pid, fd, screen):
    """Waits until the program, having shown more than `screen` held, waits for its next answer."""
    before = len(screen)
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        if not drain(fd, screen, 0.01):
            raise SystemExit("the program ended before all answers were typed")
        if len(screen) > before and screen.endswith(b": ") and blocked_reading_input(pid):
            # Still blocked a moment later with nothing more shown: it is waiting for the answer.
            shown = len(screen)
            if drain(fd, screen, 0.02) and len(screen) == shown and blocked_reading_input(pid):
                return
    raise SystemExit(f"the program did not wait for an answer within 10 seconds; the screen ends {bytes(screen[-200:])!r}")


def wait_for_end(pid, fd, screen):
    """Adds what the program shows until it ends to `screen`, within 10 seconds; returns its wait status."""
    deadline = time.monotonic() + 10
    while drain(fd, screen, 0.5):
        if time.monotonic() > deadline:
            raise SystemExit("the program did not end within 10 seconds after its last answer")
    return os.waitpid(pid, 0)[1]


def without_notes(screen, program):
    """The screen less the notes on the answers that the program wrote on standard error, each a line that
    begins with its name (the warnings of failures, "NAME: cannot ...", stay): on a terminal a note
    follows the line typed, which the tests do not echo, so that it stands right after the prompt."""
    name = re.escape(os.path.basename(program).removesuffix(".exe").encode())
    return re.sub(name + rb": (?!cannot )[^\n]*\n", b"", bytes(screen))


def start(program, work):
    pid, fd = pty.fork()
    if pid == 0:
        # No echo and no output translation: the screen then holds exactly what the program wrote.
        attributes = termios.tcgetattr(0)
        attributes[1] &= ~termios.OPOST
        attributes[3] &= ~termios.ECHO
        termios.tcsetattr(0, termios.TCSANOW, attributes)
        os.chdir(work)
        os.execv(program, [program])
    return pid, fd


def stop(pid, fd, status):
    """Kills the program unless it has ended (its wait status, `status`, is known), and closes its terminal."""
    if status is None:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
    os.close(fd)
