#!/usr/bin/env python3
"""The built game on a scripted terminal that speaks the kitty keyboard
protocol: the flags pushed on the alternate screen, Shift alone as a key,
releases as none, Esc at once, Ctrl-C and Ctrl-Z as the same keys they are
elsewhere, and the flags popped on every way out and on suspend, pushed again
on resume; no suspend where no job-control shell could continue it, and death
by the signal that ends a suspended game. And a terminal without the
protocol, which gets none of it.

Usage: terminal_kitty_e2e.py path/to/brimmel
"""
import os
import signal
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from fake_terminal import Checks, FakeTerminal, game_environment  # noqa: E402

PUSH, POP = b"\x1b[>27u", b"\x1b[<u"
ALTERNATE_ON, ALTERNATE_OFF = b"\x1b[?1049h", b"\x1b[?1049l"
SHIFT_DOWN, SHIFT_UP = b"\x1b[57441;2u", b"\x1b[57441;2:3u"
ESC = b"\x1b[27u"
CTRL_C, CTRL_Z, SPACE = b"\x1b[99;5u", b"\x1b[122;5u", b"\x1b[32u"

check = Checks()


def screen_and_flag_changes(output):
    """The alternate screen's and the flags' changes, in the order sent."""
    marks = {ALTERNATE_ON: "screen on", PUSH: "push", POP: "pop", ALTERNATE_OFF: "screen off"}
    found = []
    for sequence, name in marks.items():
        at = output.find(sequence)
        while at >= 0:
            found.append((at, name))
            at = output.find(sequence, at + 1)
    return [name for _, name in sorted(found)]


def flags_popped_on_the_alternate_screen(output, stays=1):
    """Pushed on the alternate screen and popped before leaving it, `stays`
    times (one more with each suspend)."""
    return screen_and_flag_changes(output) == ["screen on", "push", "pop", "screen off"] * stays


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
    # A terminal's own shortcut (Ctrl+Shift+T) keeps its key: only the
    # modifiers come, held together, and they are no key of the game's.
    terminal.send(b"\x1b[57442;5u\x1b[57441;6u")
    time.sleep(0.7)
    terminal.send(b"\x1b[57441;5:3u\x1b[57442;1:3u")
    check(not terminal.shows("\u263a", 0.5), "the modifiers of a terminal's shortcut left the title")
    # The title waits for any key going down: Shift held alone counts
    # after half a second, with no release.
    terminal.send(SHIFT_DOWN)
    check(terminal.shows("\u263a"), "Shift alone did not leave the title for the village")
    terminal.send(ESC)
    check(terminal.shows("This is a Drovek Game"), "Esc did not leave the village")
    status = terminal.finish_after(ESC)
    check(status == 0, f"the closing screen's Esc ended with status {status}, not 0")
    check(flags_popped_on_the_alternate_screen(terminal.output),
          "the flags were not popped before the normal screen came back")


def crash_reported(logs):
    """A sanitizer build reports a crash and ends with a status of its own."""
    for name in os.listdir(logs):
        with open(os.path.join(logs, name)) as report:
            if "SEGV" in report.read():
                return True
    return False


def ended_by(program, env, signal_number, logs):
    terminal = start(program, env)
    terminal.kill(signal_number)
    status = terminal.finish()
    by_sanitizer = signal_number == signal.SIGSEGV and (status or 0) > 0 and crash_reported(logs)
    check(status == -signal_number or by_sanitizer,
          f"{signal.strsignal(signal_number)}: status {status}")
    check(flags_popped_on_the_alternate_screen(terminal.output),
          f"{signal.strsignal(signal_number)}: the flags were not popped")


def ctrl_c_twice(program, env):
    terminal = start(program, env)
    terminal.send(b"x")
    check(terminal.shows("The Saga Of Brimmel"), "x did not leave the logo")
    status = terminal.finish_after(CTRL_C + CTRL_C)
    check(status == 130, f"Ctrl-C twice ended with status {status}, not 130")
    check(flags_popped_on_the_alternate_screen(terminal.output), "Ctrl-C twice: the flags were not popped")


def break_stop(program, env):
    terminal = start(program, env)
    terminal.send(b"x")
    check(terminal.shows("The Saga Of Brimmel"), "x did not leave the logo")
    terminal.send(b"x")
    check(terminal.shows("\u263a"), "x did not leave the title")
    terminal.send(SPACE)
    check(terminal.shows("would you?", 30), "Space did not ask the question")
    terminal.send(CTRL_C)
    check(terminal.shows("Hit any key to return to system", 30), "Ctrl-C in the answer was no Break")
    time.sleep(1.2)  # no second Ctrl-C: the key that ends the Break stop
    status = terminal.finish_after(b"\x1b[120;;120u")
    check(status == 0, f"the Break stop ended with status {status}, not 0")
    check(flags_popped_on_the_alternate_screen(terminal.output), "the Break stop: the flags were not popped")


def stopped(pid):
    with open(f"/proc/{pid}/stat") as stat:
        return stat.read().rsplit(")", 1)[1].split()[0] == "T"


def last_changes(terminal):
    return screen_and_flag_changes(terminal.output)[-2:]


def seen_suspended(terminal, how):
    """The program stopped, and what it wrote before stopping has been read:
    a hang-up closes the terminal on whatever is still unread."""
    check(terminal.wait_for(lambda: stopped(terminal.pid), 5), f"{how}: the program did not stop")
    check(terminal.wait_for(lambda: last_changes(terminal) == ["pop", "screen off"], 5),
          f"{how}: suspended with the flags still pushed on the alternate screen")


def suspended_and_resumed(program, env):
    terminal = start(program, env, job_control=True)
    terminal.send(b"x")
    check(terminal.shows("The Saga Of Brimmel"), "x did not leave the logo")
    for how, suspend in (("Ctrl-Z", lambda: terminal.send(CTRL_Z)),
                         ("SIGTSTP", lambda: terminal.kill(signal.SIGTSTP))):
        suspend()
        seen_suspended(terminal, how)
        terminal.screen.feed(b"\x1b[H\x1b[2J")  # the shell's clear
        terminal.kill(signal.SIGCONT)
        check(terminal.shows("The Saga Of Brimmel"),
              f"{how}: the picture was not drawn again on resume")
        check(terminal.wait_for(lambda: last_changes(terminal) == ["screen on", "push"], 5),
              f"{how}: the flags were not pushed again on resume")
    terminal.send(SHIFT_DOWN)
    check(terminal.shows("\u263a"), "after resume Shift alone did not leave the title")
    status = terminal.finish_after(CTRL_C + CTRL_C)
    check(status == 130, f"Ctrl-C twice after resume ended with status {status}, not 130")
    check(flags_popped_on_the_alternate_screen(terminal.output, stays=3),
          "pushes and pops over two suspends do not pair on the alternate screen")


def ended_while_suspended(program, env):
    """A way-out signal for the stopped game comes with the SIGCONT that lets
    it act (the shell's kill of a stopped job, or the terminal closed over it):
    the game dies of that signal without taking the terminal up again.
    Continued alone on a terminal that has gone, it dies of the hang-up."""
    for how, hang_up, signals, ending in (
            ("hung up, SIGHUP and SIGCONT", True, (signal.SIGHUP, signal.SIGCONT), signal.SIGHUP),
            ("hung up, SIGCONT alone", True, (signal.SIGCONT,), signal.SIGHUP),
            ("SIGTERM and SIGCONT", False, (signal.SIGTERM, signal.SIGCONT), signal.SIGTERM)):
        terminal = start(program, env, job_control=True)
        terminal.send(CTRL_Z)
        seen_suspended(terminal, how)
        if hang_up:
            terminal.hang_up()
        for signal_number in signals:
            terminal.kill(signal_number)
        status = terminal.finish()
        check(status == -ending, f"stopped, {how}: status {status}, not {signal.strsignal(ending)}")
        check(flags_popped_on_the_alternate_screen(terminal.output),
              f"stopped, {how}: the screen was taken up again")


def not_suspended_without_job_control(program, env):
    """Alone in its session nothing could continue the program: Ctrl-Z and
    SIGTSTP leave it playing on the alternate screen."""
    terminal = start(program, env)
    terminal.send(b"x")
    check(terminal.shows("The Saga Of Brimmel"), "x did not leave the logo")
    for how, suspend in (("Ctrl-Z", lambda: terminal.send(CTRL_Z)),
                         ("SIGTSTP", lambda: terminal.kill(signal.SIGTSTP))):
        suspend()
        check(not terminal.wait_for(lambda: stopped(terminal.pid), 1),
              f"{how}: stopped with nothing to continue it")
        check(last_changes(terminal) == ["screen on", "push"],
              f"{how}: the alternate screen or the flags were given up")
        check("The Saga Of Brimmel" in terminal.screen.text(), f"{how}: the picture went")
    terminal.send(SHIFT_DOWN)
    check(terminal.shows("\u263a"), "after Ctrl-Z and SIGTSTP Shift alone did not leave the title")
    status = terminal.finish_after(CTRL_C + CTRL_C)
    check(status == 130, f"Ctrl-C twice ended with status {status}, not 130")
    check(flags_popped_on_the_alternate_screen(terminal.output),
          "Ctrl-Z and SIGTSTP without job control: the flags were not popped once, at the end")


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
            ended_by(program, env, signal_number, logs)
        ctrl_c_twice(program, env)
        break_stop(program, env)
        suspended_and_resumed(program, env)
        not_suspended_without_job_control(program, env)
        ended_while_suspended(program, env)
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
    check.end_if_any_failed()
    print("kitty keyboard end-to-end: all passed")


if __name__ == "__main__":
    main()
