#!/usr/bin/env python3
"""How long Esc takes to reach the game, with and without the kitty keyboard
protocol: the title screen stands still waiting for any key and is cleared
once one goes down. The time from sending Esc to the first byte the game
draws after it is measured on a scripted terminal, over several runs.

Usage: esc_latency.py path/to/brimmel [runs]
"""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
from fake_terminal import FakeTerminal, game_environment  # noqa: E402


def one_run(program, kitty_keyboard):
    terminal = FakeTerminal(program, game_environment(), kitty_keyboard=kitty_keyboard)
    terminal.shows("D")
    terminal.send(b"\x1b[120;;120u" if kitty_keyboard else b"x")
    terminal.shows("Commands")
    terminal.wait_for(lambda: False, 0.3)  # the title is waiting for its key
    before = len(terminal.output)
    sent = time.monotonic()
    terminal.send(b"\x1b[27u" if kitty_keyboard else b"\x1b")
    terminal.wait_for(lambda: len(terminal.output) > before, 5)
    elapsed = time.monotonic() - sent
    terminal.kill(15)
    terminal.finish()
    return elapsed * 1000


def main():
    program = os.path.realpath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    for name, kitty in (("kitty keyboard protocol", True), ("legacy keys", False)):
        times = sorted(one_run(program, kitty) for _ in range(runs))
        print(f"{name}: Esc to picture median {statistics.median(times):.1f} ms, "
              f"min {times[0]:.1f}, max {times[-1]:.1f} ({runs} runs)")


if __name__ == "__main__":
    main()
