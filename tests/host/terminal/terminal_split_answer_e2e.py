#!/usr/bin/env python3
"""The built game on a scripted terminal without the kitty protocol (the
curses path) whose every status answer comes split, its Esc 100 ms before
the rest, as over a slow ssh link; curses gives up on a sequence after
25 ms (ESCDELAY), so the Esc comes to the game alone. A game recorded there
must hold only the keys typed, no Esc and no "[0n"; and its replay there
must replay exactly, where an Esc would have stopped it.

Usage: terminal_split_answer_e2e.py path/to/brimmel
"""
import os
import re
import signal
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from fake_terminal import Checks, STATUS_ANSWER, FakeTerminal, game_environment  # noqa: E402

# Far more than ESCDELAY, as a link that splits one reply in two does.
SPLIT_SECONDS = 0.1
# The logo scrolls a line a frame, each frame asking for the status: enough
# answers to be sure one split reaches the game.
LOGO_SECONDS = 3

check = Checks()


class SplitAnswers(FakeTerminal):
    """Sends each status answer's Esc alone, and the rest after a while."""

    def __init__(self, program, env, arguments):
        super().__init__(program, env, kitty_keyboard=False, arguments=arguments)
        self.split = 0

    def send(self, data):
        if data != STATUS_ANSWER:
            super().send(data)
            return
        self.split += 1
        super().send(data[:1])
        time.sleep(SPLIT_SECONDS)
        super().send(data[1:])


def presses(file):
    """The keys a recording holds, as its press lines name them."""
    with open(file) as recording:
        return [line.split()[3] for line in recording if line.startswith("press ")]


def main():
    program = os.path.realpath(sys.argv[1])
    with tempfile.TemporaryDirectory() as work:
        env = game_environment(log_dir=work)
        file = os.path.join(work, "game.brimrec")

        game = SplitAnswers(program, env, ["--terminal", "--mute", f"--record={file}"])
        check(game.shows("D", 20), "the logo never began")
        game.wait_for(lambda: False, LOGO_SECONDS)
        game.send(b"x")
        check(game.shows("The Saga Of Brimmel", 20), "the title never came")
        game.wait_for(lambda: False, 1)
        game.kill(signal.SIGTERM)
        game.finish()
        typed = presses(file)
        print(f"recorded with {game.split} answers split: presses {' '.join(typed)}")
        check(game.split > 0, "no status answer was split")
        check(typed == ["c120"], "the game took keys that were none typed (c27 is Esc)")

        replay = SplitAnswers(program, env, ["--terminal", "--mute", f"--replay={file}"])
        status = replay.finish(60)
        said = re.findall(rb"brimmel: [^\r\n]*", replay.output)
        print(f"replayed with {replay.split} answers split: {said[-1:]} status {status}")
        check(replay.split > 0, "no status answer was split in the replay")
        check(said[-1:] == [b"brimmel: replayed exactly up to where the recording ended "
                            b"(terminated)"] and status == 0,
              "the replay did not replay exactly")
        for report in os.listdir(work):
            if report.startswith("sanitizer"):
                with open(os.path.join(work, report)) as text:
                    check(False, "a sanitizer reported:\n" + text.read())
    check.end_if_any_failed()
    print("terminal split answer end-to-end: all passed")


if __name__ == "__main__":
    main()
