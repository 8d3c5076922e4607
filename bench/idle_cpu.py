#!/usr/bin/env python3
"""The whole process's CPU time while each scene stands idle, on a scripted
terminal: user and system time from /proc/<pid>/stat over a stretch of each
scene with no key pressed, as a share of one core.

Usage: idle_cpu.py path/to/brimmel [seconds]
Each scene is measured for `seconds` (default 10); the cave for as long as
the hero lives, up to that.
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
from fake_terminal import FakeTerminal, game_environment  # noqa: E402

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime, stime


def measure(terminal, name, seconds, until=lambda: False):
    """Prints the CPU share over `seconds` of reading the game's output."""
    pid = terminal.process.pid
    start, used = time.monotonic(), cpu_seconds(pid)
    terminal.wait_for(until, seconds)
    elapsed, used = time.monotonic() - start, cpu_seconds(pid) - used
    print(f"{name:15} {100 * used / elapsed:5.1f} % of a core over {elapsed:4.1f} s")


def main():
    program = os.path.realpath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    terminal = FakeTerminal(program, game_environment(), kitty_keyboard=False)
    terminal.shows("D")
    measure(terminal, "logo", seconds)
    terminal.send(b"x")
    terminal.shows("The Saga Of Brimmel")
    measure(terminal, "title", seconds)
    terminal.send(b"x")
    terminal.shows("\u263a")
    measure(terminal, "village", seconds)
    terminal.send(b" ")
    terminal.shows("would you?", 30)
    terminal.wait_for(lambda: False, 8)  # the rest of the old man's tune
    measure(terminal, "line input", seconds)
    terminal.send(b"n\r")
    terminal.shows("Good, go south")
    terminal.wait_for(lambda: "\u263b" in terminal.screen.text().split("\n")[19], 30)
    measure(terminal, "cave", seconds, lambda: "\u2593\u2593" in terminal.screen.text())
    terminal.kill(15)
    terminal.finish()

    terminal = FakeTerminal(program, game_environment(), kitty_keyboard=False)
    terminal.shows("D")
    terminal.send(b"x")
    terminal.shows("The Saga Of Brimmel")
    terminal.send(b"\x1b")
    terminal.shows("\u2593\u2593")
    measure(terminal, "closing screen", seconds)
    terminal.kill(15)
    terminal.finish()


if __name__ == "__main__":
    main()
