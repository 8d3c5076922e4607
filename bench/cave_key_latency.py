#!/usr/bin/env python3
"""How soon a step shows in the cave: on a scripted terminal at full speed,
the time from sending 6 to the hero standing one column further right, for
up to 40 steps 0.3 s apart, so that each comes after the cave has stood
idle (fewer if a bat strikes first).

Usage: cave_key_latency.py path/to/brimmel
Prints the median and the longest; a frame is 16.7 ms.
"""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
from fake_terminal import FakeTerminal, game_environment  # noqa: E402
from terminal_flicker_e2e import CAVE_ROW, FIGURE, HERO, into_the_cave  # noqa: E402


def hero_column(screen):
    row = "".join(cell[0] for cell in screen.cells[CAVE_ROW])
    return row.find(HERO)


def main():
    terminal = FakeTerminal(os.path.realpath(sys.argv[1]), game_environment(),
                            kitty_keyboard=False)
    into_the_cave(terminal)
    delays = []
    for _ in range(40):
        column = hero_column(terminal.screen)
        if FIGURE in terminal.screen.text() or column < 0:
            break
        sent = time.monotonic()
        terminal.send(b"6")
        if not terminal.wait_for(lambda: hero_column(terminal.screen) == column + 1, 1):
            break
        delays.append(time.monotonic() - sent)
        terminal.wait_for(lambda: False, 0.3)
    terminal.kill(15)
    terminal.finish()
    if not delays:
        print("no step was seen")
        sys.exit(1)
    print(f"{len(delays)} steps in the cave: a step shows {1000 * statistics.median(delays):.1f} ms "
          f"after its key (median), {1000 * max(delays):.1f} ms at the longest")


if __name__ == "__main__":
    main()
