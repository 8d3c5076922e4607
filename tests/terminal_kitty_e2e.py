#!/usr/bin/env python3
"""The built game on a scripted terminal that speaks the kitty keyboard
protocol: the flags pushed on the alternate screen, Shift alone as a key,
releases as none, Esc at once, and the flags popped on every way out. And a
terminal without the protocol, which gets none of it.

Usage: terminal_kitty_e2e.py path/to/brimmel
"""
import os
import signal
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fake_terminal import FakeTerminal, game_environment  # noqa: E402

PUSH, POP = b"\x1b[>27u", b"\x1b[<u"
ALTERNATE_ON, ALTERNATE_OFF = b"\x1b[?1049h", b"\x1b[?1049l"
SHIFT_DOWN, SHIFT_UP = b"\x1b[57441;2u", b"\x1b[57441;2:3u"
ESC = b"\x1b[27u"

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)
    return condition


def flags_popped_on_the_alternate_screen(output):
    """Pushed once on the alternate screen, popped once before leaving it."""
    push, pop = output.find(PUSH), output.rfind(POP)
    return (output.count(PUSH) == 1 and output.count(POP) == 1 and
            output.find(ALTERNATE_ON) < push < pop < output.rfind(ALTERNATE_OFF))


def start(program, env, **options):
    terminal = FakeTerminal(program, env, **options)
    check(terminal.shows("D"), "the logo never showed")
    return terminal


def whole_road(program, env):
    terminal = start(program, env)
    check(PUSH in terminal.output, "the flags were not pushed to a terminal that knows them")
    terminal.send(b"\x1b[120;;120u")  # x: the logo waits for a key in the queue
    check(terminal.shows("The Saga Of Brimmel"), "x did not leave the logo")
    terminal.send(SHIFT_UP + b"\x1b[57441;2:2u")  # Shift let go, Shift held
    terminal.send(b"\x1b[97;1:3u")  # releases and modifiers are no key presses
    check(not terminal.shows("\u263a", 0.5), "a release or a held Shift left the title")
    terminal.send(SHIFT_DOWN)  # the title waits for any key going down
    check(terminal.shows("\u263a"), "Shift alone did not leave the title for the village")
    terminal.send(ESC)
    check(terminal.shows("This is a Drovek Game"), "Esc did not leave the village")
    status = terminal.finish_after(ESC)
    check(status == 0, f"the closing screen's Esc ended with status {status}, not 0")
    check(flags_popped_on_the_alternate_screen(terminal.output),
          "the flags were not popped before the normal screen came back")


def ended_by(program, env, signal_number):
    terminal = start(program, env)
    terminal.kill(signal_number)
    status = terminal.finish()
    check(status == -signal_number, f"{signal.strsignal(signal_number)}: status {status}")
    check(flags_popped_on_the_alternate_screen(terminal.output),
          f"{signal.strsignal(signal_number)}: the flags were not popped")


def without_protocol(program, env):
    terminal = start(program, env, kitty_keyboard=False)
    check(PUSH not in terminal.output, "flags pushed to a terminal that does not know them")
    terminal.send(b"x")
    check(terminal.shows("The Saga Of Brimmel"), "a key did not leave the logo")
    terminal.send(b"x")
    check(terminal.shows("\u263a"), "a key did not leave the title")
    terminal.send(b"\x1b")
    check(terminal.shows("This is a Drovek Game"), "Esc did not leave the village")
    check(terminal.finish_after(b"\x1b") == 0, "Esc did not end the closing screen")
    check(POP not in terminal.output, "flags popped on a terminal that does not know them")


def main():
    program = os.path.realpath(sys.argv[1])
    with tempfile.TemporaryDirectory() as logs:
        env = game_environment(log_dir=logs)
        whole_road(program, env)
        for signal_number in (signal.SIGTERM, signal.SIGHUP, signal.SIGSEGV):
            ended_by(program, env, signal_number)
        without_protocol(program, env)
        reports = [name for name in os.listdir(logs) if name.startswith("sanitizer")]
        # A crash is reported by the sanitizer on purpose; nothing else may be.
        unexpected = []
        for name in reports:
            with open(os.path.join(logs, name)) as report:
                text = report.read()
            if "SEGV" not in text and "signal 11" not in text:
                unexpected.append(text)
        check(not unexpected, "a sanitizer reported:\n" + "\n".join(unexpected))
    if failures:
        sys.exit(1)
    print("kitty keyboard end-to-end: all passed")


if __name__ == "__main__":
    main()
