#!/usr/bin/env python3
"""The built game's colours on a scripted terminal: the PC's exact RGB values
where COLORTERM says the terminal has 24-bit colour, the terminal's own 16
colours elsewhere, and no colour at all under NO_COLOR.

Usage: terminal_colours_e2e.py path/to/brimmel
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from fake_terminal import FakeTerminal, game_environment  # noqa: E402

BLACK = "010101"  # the lowest RGB black a direct-colour description sends

# The environment, then the title's and the commands' (foreground,
# background): the title is blue (colour 1), the commands light cyan (11).
CASES = [
    ("24-bit colour", {"COLORTERM": "truecolor"}, ("0000AA", BLACK), ("55FFFF", BLACK)),
    ("24bit spelt so", {"COLORTERM": "24bit"}, ("0000AA", BLACK), ("55FFFF", BLACK)),
    ("24-bit colour under tmux", {"COLORTERM": "truecolor", "TERM": "tmux-256color"},
     ("0000AA", BLACK), ("55FFFF", BLACK)),
    ("the terminal's own colours", {}, (("ansi", 4), ("ansi", 0)), (("ansi", 14), ("ansi", 0))),
    ("256 colours are not 24-bit", {"COLORTERM": "256color"},
     (("ansi", 4), ("ansi", 0)), (("ansi", 14), ("ansi", 0))),
    ("NO_COLOR", {"NO_COLOR": "1", "COLORTERM": "truecolor"}, (None, None), (None, None)),
    ("NO_COLOR empty is not set", {"NO_COLOR": ""}, (("ansi", 4), ("ansi", 0)),
     (("ansi", 14), ("ansi", 0))),
]


def colours_at(screen, text):
    for row in screen.cells:
        line = "".join(cell[0] for cell in row)
        column = line.find(text)
        if column >= 0:
            return row[column][1:]
    return None


def main():
    program = os.path.realpath(sys.argv[1])
    failures = 0
    with tempfile.TemporaryDirectory() as logs:
        for name, extra, title, commands in CASES:
            terminal = FakeTerminal(program, game_environment(extra, logs), kitty_keyboard=False)
            terminal.shows("D")
            terminal.send(b"x")
            shown = terminal.shows("Commands")
            seen = (colours_at(terminal.screen, "Saga"), colours_at(terminal.screen, "Commands"))
            terminal.kill(15)
            terminal.finish()
            if not shown or seen != (title, commands):
                failures += 1
                print(f"FAIL: {name}: title and commands in {seen}, not {(title, commands)}")
        for report in os.listdir(logs):
            failures += 1
            with open(os.path.join(logs, report)) as text:
                print("FAIL: a sanitizer reported:\n" + text.read())
    if failures:
        sys.exit(1)
    print("terminal colours end-to-end: all passed")


if __name__ == "__main__":
    main()
