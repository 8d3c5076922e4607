#!/usr/bin/env python3
"""The built game's logo on a scripted terminal of 80 by 24, the least it
plays on: the terminal shows the picture's rows 1 to 24, and as the logo
scrolls, every frame drawn shows every row as the picture has it. Rows 1 to
23 each hold a logo line, the one after the line above it in the logo's
cycle; row 24, where each new line is written and scrolled up at once, is
blank.

Usage: terminal_logo_e2e.py path/to/brimmel [seconds]
Records `seconds` (default 6) of the logo and checks each frame in which
the logo fills the screen; fails on the first that is wrong, or when fewer
than one frame a note's cycle came.
"""
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from fake_terminal import FakeTerminal, Screen, game_environment  # noqa: E402

FRAME_END = b"\x1b[?2026l"
ROWS = 24
LOGO = ["D", " R  G", "  O   A", "   V     M", "    E       E", "     K         S"]
# The six notes of a logo cycle last about 0.4 s; a frame for most of them
# is shown, but a busy machine may let some pass.
LEAST_FRAMES_A_SECOND = 3


def rows_of(screen):
    return ["".join(cell[0] for cell in row).rstrip() for row in screen.cells]


def fault_of(screen):
    """What is wrong with a frame that shows a full screen of logo, or None."""
    rows = rows_of(screen)
    for number, text in enumerate(rows[:ROWS - 1], start=1):
        if text not in LOGO:
            return f"row {number} holds '{text}', no logo line"
        if number > 1 and LOGO.index(text) != (LOGO.index(rows[number - 2]) + 1) % len(LOGO):
            return f"row {number}, '{text}', does not follow row {number - 1}, '{rows[number - 2]}'"
    if rows[ROWS - 1]:
        return f"row {ROWS} holds '{rows[ROWS - 1]}' where the picture has nothing"
    return None


def main():
    program = os.path.realpath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 6
    with tempfile.TemporaryDirectory() as logs:
        terminal = FakeTerminal(program, game_environment(log_dir=logs), kitty_keyboard=False,
                                rows=ROWS)
        # The logo fills the screen within 24 lines' notes, about 1.6 s.
        if not terminal.wait_for(lambda: rows_of(terminal.screen)[ROWS - 2] in LOGO, 20):
            terminal.kill(15)
            terminal.finish()
            print(f"FAIL: the logo never filled the screen; it shows:\n{terminal.screen.text()}")
            sys.exit(1)
        start = len(terminal.output)
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline and terminal.pump(0.05):
            pass
        output = terminal.output
        terminal.kill(15)
        terminal.finish()
        reports = os.listdir(logs)
        for report in reports:
            with open(os.path.join(logs, report)) as text:
                print("FAIL: a sanitizer reported:\n" + text.read())

    screen = Screen(ROWS)
    screen.feed(output[:output.rfind(FRAME_END, 0, start) + len(FRAME_END)])
    fed, frames, seen = output.rfind(FRAME_END, 0, start) + len(FRAME_END), 0, set()
    while (end := output.find(FRAME_END, fed)) >= 0:
        screen.feed(output[fed:end + len(FRAME_END)])
        fed = end + len(FRAME_END)
        frames += 1
        fault = fault_of(screen)
        if fault:
            print(f"FAIL: frame {frames} of the scrolling logo: {fault}; it shows:\n{screen.text()}")
            sys.exit(1)
        seen.add(rows_of(screen)[0])
    print(f"{frames} frames of the scrolling logo in {seconds:.0f} s, each row as the picture has "
          f"it; {len(seen)} of the logo's six lines seen at the top")
    if frames < LEAST_FRAMES_A_SECOND * seconds or len(seen) < len(LOGO) or reports:
        print("FAIL: too few frames of the logo to tell")
        sys.exit(1)
    print("terminal logo end-to-end: all passed")


if __name__ == "__main__":
    main()
