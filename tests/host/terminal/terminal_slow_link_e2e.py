#!/usr/bin/env python3
"""The built game on a scripted terminal that takes its output at a set
speed, as a slow ssh link or a serial console does.

Usage: terminal_slow_link_e2e.py path/to/brimmel [bytes per second...]
At full speed: counts the bytes the logo sends over 10 s, which the
terminal's own scrolling keeps low, and checks that the picture is still the
logo. Then at each speed (default 2,000 and 500, which is less than the logo
sends): lets the logo run for 5 s, types a key and times until the title it
brings up is on the terminal; the game must not have queued the pictures in
between.
"""
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from fake_terminal import FakeTerminal, game_environment  # noqa: E402

LOGO = ["D", " R  G", "  O   A", "   V     M", "    E       E", "     K         S"]
LOGO_SECONDS = 10
# Far above the logo's few dozen bytes a scrolled line, far below the
# 6 KB/s of repainting the whole logo for each line.
LOGO_LIMIT = 1_500
# What a key's picture may take to arrive on the slow terminal: a generous
# bound for a busy machine, far below the 8 s the queued pictures took.
KEY_LIMIT = 2.0


def shows_logo(screen):
    """The logo's lines, in order, down the print area."""
    rows = [line.rstrip() for line in screen.text().split("\n")[:24]]
    filled = [row for row in rows if row]
    if len(filled) < 12:
        return False
    first = LOGO.index(filled[0]) if filled[0] in LOGO else -1
    return first >= 0 and all(row == LOGO[(first + i) % 6] for i, row in enumerate(filled))


class SlowTerminal(FakeTerminal):
    """Reads no faster than `rate` bytes a second."""

    def __init__(self, program, env, rate):
        super().__init__(program, env, kitty_keyboard=False)
        self.rate = rate
        self.started = time.monotonic()

    def pump(self, seconds):
        allowed = int((time.monotonic() - self.started) * self.rate) - len(self.output)
        if allowed <= 0:
            time.sleep(min(seconds, 0.01))
            return True
        return self._read(seconds, allowed)


def logo_bytes(program, env):
    terminal = FakeTerminal(program, env, kitty_keyboard=False)
    assert terminal.wait_for(lambda: shows_logo(terminal.screen), 20), "the logo never filled"
    start, began = len(terminal.output), time.monotonic()
    terminal.wait_for(lambda: False, LOGO_SECONDS)
    rate = (len(terminal.output) - start) / (time.monotonic() - began)
    intact = shows_logo(terminal.screen)
    terminal.kill(15)
    terminal.finish()
    return rate, intact


def key_to_title(program, env, rate):
    terminal = SlowTerminal(program, env, rate)
    assert terminal.shows("D", 20), "the logo never began"
    terminal.wait_for(lambda: False, 5)
    sent = time.monotonic()
    terminal.send(b"x")
    shown = terminal.shows("The Saga Of Brimmel", 30)
    seconds = time.monotonic() - sent
    terminal.kill(15)
    terminal.finish()
    return seconds if shown else None


def main():
    program = os.path.realpath(sys.argv[1])
    rates = [int(rate) for rate in sys.argv[2:]] or [2_000, 500]
    failures = 0
    with tempfile.TemporaryDirectory() as logs:
        env = game_environment(log_dir=logs)
        logo_rate, intact = logo_bytes(program, env)
        print(f"the logo at full speed: {logo_rate:.0f} bytes a second over {LOGO_SECONDS} s")
        if logo_rate >= LOGO_LIMIT or not intact:
            print("FAIL: the logo " + ("sends too much" if intact else "came out wrong"))
            failures += 1
        for rate in rates:
            seconds = key_to_title(program, env, rate)
            if seconds is None:
                print(f"FAIL: at {rate} bytes a second the title never came")
                failures += 1
                continue
            print(f"at {rate} bytes a second the title came {seconds:.2f} s after its key")
            if seconds > KEY_LIMIT:
                print("FAIL: the title came too late")
                failures += 1
        for report in os.listdir(logs):
            with open(os.path.join(logs, report)) as text:
                print("FAIL: a sanitizer reported:\n" + text.read())
            failures += 1
    if failures:
        sys.exit(1)
    print("terminal slow link end-to-end: all passed")


if __name__ == "__main__":
    main()
