#!/usr/bin/env python3
"""The built game's idle cave on a scripted terminal: the hero does not
vanish for a frame. When a bat moves, the pass clears the screen and draws
the bat, and the next pass draws the hero again about half a millisecond
later; a frame caught in between must not be left on the terminal for a
whole frame time.

Usage: terminal_flicker_e2e.py path/to/brimmel [seconds]
Records `seconds` (default 10) of the idle cave and prints how many frames
were drawn there, how many without the hero, and how many of those stood for
a frame time (1/60 s) or longer; fails when more than two did.
"""
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from fake_terminal import FakeTerminal, Screen, game_environment  # noqa: E402

FRAME_END = b"\x1b[?2026l"
HERO, FIGURE = "\u263b", "\u2593\u2593"
CAVE_ROW = 19  # row 20, counted from 0
FRAME_TIME = 1 / 60
# The terminal thread may be held up on a busy machine now and then: more
# than this many long frames without the hero is the fault itself.
ALLOWED_LONG_GAPS = 2


def hero_shown(screen):
    return HERO in "".join(cell[0] for cell in screen.cells[CAVE_ROW])


def into_the_cave(terminal):
    terminal.send(b"x")
    assert terminal.shows("The Saga Of Brimmel"), "x did not leave the logo"
    terminal.send(b"x")
    assert terminal.shows("\u263a"), "x did not leave the title"
    terminal.send(b" ")
    assert terminal.shows("would you?", 30), "Space did not ask the question"
    terminal.send(b"n\r")
    assert terminal.shows("Good, go south", 10), "the answer was not taken"
    assert terminal.wait_for(lambda: hero_shown(terminal.screen), 30), "the cave never began"


def record(terminal, seconds):
    """Reads for `seconds`; each read's time and the output's length after it."""
    arrivals = []
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and terminal.pump(0.01):
        arrivals.append((time.monotonic(), len(terminal.output)))
    return arrivals, time.monotonic()


def cave_frames(output, start, arrivals, stop):
    """Each frame drawn after `start` while the cave lasts: whether it shows
    the hero, and how long it stood on the terminal."""
    screen = Screen()
    screen.feed(output[:start])
    frames, fed = [], start
    for at, length in arrivals:
        while True:
            end = output.find(FRAME_END, fed, length)
            if end < 0:
                break
            screen.feed(output[fed:end + len(FRAME_END)])
            fed = end + len(FRAME_END)
            if FIGURE in screen.text():
                return stood(frames, at)  # a bat touched the hero
            frames.append((at, hero_shown(screen)))
    return stood(frames, stop)


def stood(frames, stop):
    return [(shows_hero, (frames[i + 1][0] if i + 1 < len(frames) else stop) - at)
            for i, (at, shows_hero) in enumerate(frames)]


def main():
    program = os.path.realpath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    with tempfile.TemporaryDirectory() as logs:
        terminal = FakeTerminal(program, game_environment(log_dir=logs), kitty_keyboard=False)
        into_the_cave(terminal)
        start = len(terminal.output)
        arrivals, stop = record(terminal, seconds)
        terminal.kill(15)
        terminal.finish()
        frames = cave_frames(terminal.output, start, arrivals, stop)
        reports = os.listdir(logs)
        for report in reports:
            with open(os.path.join(logs, report)) as text:
                print("FAIL: a sanitizer reported:\n" + text.read())
    without_hero = [length for shows_hero, length in frames if not shows_hero]
    long_gaps = [length for length in without_hero if length >= FRAME_TIME]
    recorded = sum(length for _, length in frames)
    print(f"{len(frames)} frames in {recorded:.1f} s of the cave, {len(without_hero)} without "
          f"the hero, {len(long_gaps)} of them standing a frame time or longer "
          f"({', '.join(f'{1000 * g:.1f}' for g in long_gaps) or 'none'} ms)")
    if len(long_gaps) > ALLOWED_LONG_GAPS or reports:
        print("FAIL: the hero vanished for whole frames")
        sys.exit(1)
    print("terminal flicker end-to-end: all passed")


if __name__ == "__main__":
    main()
