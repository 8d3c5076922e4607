"""A scripted terminal on a pseudo-terminal, for driving the built game.

It keeps an 80 by 25 grid (or as many rows as asked) of what the game draws (the sequences curses sends
for xterm-256color and its direct-colour variant: cursor moves, erasing,
repeats, scrolling, inserting and deleting, and colours), answers the
questions the game asks as it reads them (so a slow reader answers late),
and records every byte, so a test can look both at the picture and at the
sequences the game sent.
"""
import fcntl
import os
import re
import select
import signal
import struct
import subprocess
import sys
import termios
import time

ROWS, COLUMNS = 25, 80

KITTY_QUERY = b"\x1b[?u"
DEVICE_ATTRIBUTES_QUERY = b"\x1b[c"
STATUS_QUERY, STATUS_ANSWER = b"\x1b[5n", b"\x1b[0n"

# What a job-control shell does for the one job it runs: the game in a
# process group of its own, in front on the terminal, and this process its
# parent in the same session, so that a stop can be undone. It waits through
# the game's stops, and ends as the game ended. It outlives a hang-up, for the
# test to send what the shell would then.
_JOB_CONTROL_SHELL = """
import os, signal, sys
game = os.fork()
if game == 0:
    os.setpgid(0, 0)
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
    os.tcsetpgrp(0, os.getpid())
    signal.signal(signal.SIGTTOU, signal.SIG_DFL)
    os.execv(sys.argv[1], sys.argv[1:])
signal.signal(signal.SIGHUP, signal.SIG_IGN)
while True:
    _, status = os.waitpid(game, os.WUNTRACED)
    if not os.WIFSTOPPED(status):
        break
if os.WIFSIGNALED(status):
    signal.signal(os.WTERMSIG(status), signal.SIG_DFL)
    os.kill(os.getpid(), os.WTERMSIG(status))
sys.exit(os.WEXITSTATUS(status))
"""

class Checks:
    """Collects the checks that failed, so that one run reports every fault it
    meets before the test ends with status 1."""

    def __init__(self):
        self.failures = []

    def __call__(self, condition, message):
        if not condition:
            self.failures.append(message)
            print("FAIL:", message)
        return condition

    def end_if_any_failed(self):
        if self.failures:
            sys.exit(1)


_CSI = re.compile(rb"\x1b\[([0-9;:?<=>]*)([ -/]*)([@-~])")


class Screen:
    """The grid: a character and (foreground, background) per cell."""

    def __init__(self, rows=ROWS):
        self.rows = rows
        self.cells = [[(" ", None, None) for _ in range(COLUMNS)] for _ in range(rows)]
        self.row = self.column = 0
        self.top, self.bottom = 0, rows - 1
        self.foreground = self.background = None
        self.last = " "
        self.pending = b""

    def text(self):
        return "\n".join("".join(cell[0] for cell in row) for row in self.cells)

    def feed(self, data):
        data = self.pending + data
        i = 0
        while i < len(data):
            byte = data[i]
            if byte == 0x1B:
                if i + 1 >= len(data):
                    break
                if data[i + 1] == ord("["):
                    match = _CSI.match(data, i)
                    if match is None:
                        if re.fullmatch(rb"\x1b\[[0-9;:?<=>]*[ -/]*", data[i:]):
                            break  # cut short: wait for the rest
                        i += 2
                        continue
                    self._control(match.group(1).decode(), match.group(3).decode())
                    i = match.end()
                elif data[i + 1] in b"()":
                    i += 3
                elif data[i + 1] == ord("M"):
                    self._reverse_index()
                    i += 2
                else:
                    i += 2
            elif byte == 0x0D:
                self.column = 0
                i += 1
            elif byte == 0x0A:
                self._index()
                i += 1
            elif byte == 0x08:
                self.column = max(0, self.column - 1)
                i += 1
            elif byte < 0x20 or byte == 0x7F:
                i += 1
            else:
                length = 1 if byte < 0xC0 else 2 if byte < 0xE0 else 3 if byte < 0xF0 else 4
                if i + length > len(data):
                    break
                self._put(data[i : i + length].decode("utf-8", "replace"))
                i += length
        self.pending = data[i:]

    def _put(self, character):
        if self.column >= COLUMNS:
            self.column = 0
            self._index()
        self.cells[self.row][self.column] = (character, self.foreground, self.background)
        self.last = character
        self.column += 1

    def _index(self):
        if self.row == self.bottom:
            del self.cells[self.top]
            self.cells.insert(self.bottom, [(" ", None, None) for _ in range(COLUMNS)])
        else:
            self.row = min(self.rows - 1, self.row + 1)

    def _reverse_index(self):
        if self.row == self.top:
            del self.cells[self.bottom]
            self.cells.insert(self.top, [(" ", None, None) for _ in range(COLUMNS)])
        else:
            self.row = max(0, self.row - 1)

    def _blank(self):
        return (" ", self.foreground, self.background)

    def _control(self, parameters, final):
        if parameters.startswith(("?", ">", "<", "=")):
            return  # modes and the keyboard protocol: nothing drawn
        numbers = [int(p) if p.isdigit() else 0 for p in re.split("[;]", parameters)] or [0]
        n = max(1, numbers[0])
        if final == "H":
            self.row = min(self.rows - 1, max(1, numbers[0]) - 1)
            self.column = min(COLUMNS - 1, max(1, numbers[1] if len(numbers) > 1 else 1) - 1)
        elif final == "A":
            self.row = max(0, self.row - n)
        elif final == "B":
            self.row = min(self.rows - 1, self.row + n)
        elif final == "C":
            self.column = min(COLUMNS - 1, self.column + n)
        elif final == "D":
            self.column = max(0, self.column - n)
        elif final == "G":
            self.column = min(COLUMNS - 1, n - 1)
        elif final == "d":
            self.row = min(self.rows - 1, n - 1)
        elif final == "K":
            start, end = {0: (self.column, COLUMNS), 1: (0, self.column + 1)}.get(
                numbers[0], (0, COLUMNS))
            for column in range(start, end):
                self.cells[self.row][column] = self._blank()
        elif final == "J":
            rows = {0: range(self.row + 1, self.rows), 1: range(0, self.row)}.get(numbers[0], range(self.rows))
            for row in rows:
                self.cells[row] = [self._blank() for _ in range(COLUMNS)]
            if numbers[0] in (0, 1):
                self._control(str(numbers[0]), "K")
        elif final == "X":
            for column in range(self.column, min(COLUMNS, self.column + n)):
                self.cells[self.row][column] = self._blank()
        elif final == "b":
            for _ in range(n):
                self._put(self.last)
        elif final == "r":
            self.top = max(1, numbers[0]) - 1
            self.bottom = (numbers[1] if len(numbers) > 1 and numbers[1] else self.rows) - 1
        elif final == "L":
            for _ in range(n):
                del self.cells[self.bottom]
                self.cells.insert(self.row, [self._blank() for _ in range(COLUMNS)])
        elif final == "M":
            for _ in range(n):
                del self.cells[self.row]
                self.cells.insert(self.bottom, [self._blank() for _ in range(COLUMNS)])
        elif final in "ST":  # scrolls the region up or down
            for _ in range(n):
                removed, added = (self.top, self.bottom) if final == "S" else (self.bottom, self.top)
                del self.cells[removed]
                self.cells.insert(added, [self._blank() for _ in range(COLUMNS)])
        elif final in "P@":  # deletes or inserts characters, the rest of the row shifting
            row = self.cells[self.row]
            n = min(n, COLUMNS - self.column)
            if final == "P":
                row[self.column:] = row[self.column + n:] + [self._blank() for _ in range(n)]
            else:
                row[self.column:] = [self._blank() for _ in range(n)] + row[self.column:COLUMNS - n]
        elif final == "m":
            self._colours(parameters)

    def _colours(self, parameters):
        fields = parameters.split(";") if parameters else ["0"]
        i = 0
        while i < len(fields):
            parts = fields[i].split(":")
            code = int(parts[0]) if parts[0].isdigit() else 0
            if code in (38, 48):
                if len(parts) > 1:  # 38:2::r:g:b or 38:2:r:g:b
                    rgb = [int(p) for p in parts[-3:]]
                else:  # 38;2;r;g;b or 38;5;n
                    if fields[i + 1] == "2":
                        rgb = [int(p) for p in fields[i + 2 : i + 5]]
                        i += 4
                    else:
                        rgb = ("index", int(fields[i + 2]))
                        i += 2
                colour = "%02X%02X%02X" % tuple(rgb) if isinstance(rgb, list) else rgb
                if code == 38:
                    self.foreground = colour
                else:
                    self.background = colour
            elif code == 0:
                self.foreground = self.background = None
            elif 30 <= code <= 37 or 90 <= code <= 97:
                self.foreground = ("ansi", code - 30 if code < 90 else code - 82)
            elif 40 <= code <= 47 or 100 <= code <= 107:
                self.background = ("ansi", code - 40 if code < 100 else code - 92)
            elif code == 39:
                self.foreground = None
            elif code == 49:
                self.background = None
            i += 1


class FakeTerminal:
    """The game on a pseudo-terminal of 80 by 25 (or `rows`), alone in the
    terminal's session, where nothing could continue it after a stop; with
    `job_control`, run as a job-control shell runs it. `arguments` follow
    the program's name."""

    def __init__(self, program, env, kitty_keyboard=True, answer=True, job_control=False,
                 rows=ROWS, arguments=()):
        self.kitty_keyboard = kitty_keyboard
        self.answer = answer
        self.output = b""
        self.answered = 0
        self.screen = Screen(rows)
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, COLUMNS, 0, 0))
        self.master = master
        command = [program, *arguments]
        if job_control:
            command = [sys.executable, "-c", _JOB_CONTROL_SHELL, *command]
        self.process = subprocess.Popen(
            command, stdin=slave, stdout=slave, stderr=subprocess.DEVNULL, env=env,
            start_new_session=True, preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        os.close(slave)
        self.pid = self._game_pid() if job_control else self.process.pid

    def _game_pid(self, seconds=10):
        deadline = time.monotonic() + seconds
        children = f"/proc/{self.process.pid}/task/{self.process.pid}/children"
        while time.monotonic() < deadline:
            with open(children) as listed:
                found = listed.read().split()
            if found:
                return int(found[0])
            time.sleep(0.01)
        raise RuntimeError("the stand-in shell did not start the game")

    def pump(self, seconds):
        """Reads for up to `seconds`, answering questions; False at the end."""
        return self._read(seconds, 65536)

    def _read(self, seconds, most):
        """Reads up to `most` bytes, waiting up to `seconds` for the first."""
        readable, _, _ = select.select([self.master], [], [], seconds)
        if not readable:
            return True
        try:
            data = os.read(self.master, most)
        except OSError:
            return False
        if not data:
            return False
        self.output += data
        self.screen.feed(data)
        self._answer_questions()
        return True

    def _answer_questions(self):
        """Answers each question in the order asked, as it is read: the device
        attributes, after the kitty flags where those were asked for, and
        the status report."""
        if not self.answer:
            return
        while True:
            asked = [(at, question) for question in (DEVICE_ATTRIBUTES_QUERY, STATUS_QUERY)
                     if (at := self.output.find(question, self.answered)) >= 0]
            if not asked:
                return
            at, question = min(asked)
            self.answered = at + len(question)
            if question == STATUS_QUERY:
                self.send(STATUS_ANSWER)
                continue
            asked_kitty = self.output.rfind(KITTY_QUERY, 0, at) >= 0
            reply = b"\x1b[?0u" if self.kitty_keyboard and asked_kitty else b""
            self.send(reply + b"\x1b[?62;c")

    def send(self, data):
        os.write(self.master, data)

    def wait_for(self, predicate, seconds=10):
        deadline = time.monotonic() + seconds
        while not predicate():
            if time.monotonic() > deadline or not self.pump(0.05):
                return predicate()
        return True

    def shows(self, text, seconds=10):
        return self.wait_for(lambda: text in self.screen.text(), seconds)

    def hang_up(self):
        """Closes the terminal, as closing its window does."""
        os.close(self.master)
        self.master = None

    def finish(self, seconds=10):
        """Reads to the end; the exit status (negative: the signal)."""
        deadline = time.monotonic() + seconds
        while self.master is not None and time.monotonic() < deadline and self.pump(0.05):
            pass
        try:
            return self.process.wait(max(0.1, deadline - time.monotonic()))
        except subprocess.TimeoutExpired:
            self.kill(signal.SIGKILL)
            self.process.kill()
            return None
        finally:
            if self.master is not None:
                self.hang_up()

    def finish_after(self, keys, seconds=10):
        """Sends the keys that end the program; the exit status. How long the
        end took after the keys went is kept in `end_seconds`."""
        sent = time.monotonic()
        self.send(keys)
        status = self.finish(seconds)
        self.end_seconds = time.monotonic() - sent
        return status

    def kill(self, signal_number):
        """Sends the signal to the game itself."""
        os.kill(self.pid, signal_number)


def game_environment(extra=None, log_dir="/tmp"):
    env = {k: v for k, v in os.environ.items() if k not in ("COLORTERM", "NO_COLOR", "TMUX")}
    env.update({"TERM": "xterm-256color", "SDL_AUDIODRIVER": "dummy"})
    for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"):
        env[name] = (env.get(name, "") + ":" if env.get(name) else "") + \
            "log_path=" + os.path.join(log_dir, "sanitizer")
    env.update(extra or {})
    return env
