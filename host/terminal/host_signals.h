#pragma once

#include <csignal>

namespace brimmel {

// The asynchronous signals the terminal thread takes itself, through a
// signalfd: SIGINT (Ctrl-Break from outside), SIGWINCH (resize), SIGTSTP and
// SIGCONT (suspend and resume), and SIGTERM, SIGHUP and SIGQUIT (the way
// out). Blocked in every thread, so that no other thread (the clock's, the
// sound library's) is ever interrupted by them and curses' own handlers
// never run.
sigset_t hostSignals();

// Blocks the host signals in the calling thread. Call before any thread
// starts: threads inherit the mask.
void blockHostSignals();

// Gives SIGTSTP a handler of the program's own, which never runs (the signal
// is blocked everywhere and read through the signalfd). Curses takes over
// SIGTSTP only where it finds none, and then sets it to be ignored during
// every screen update, which throws a pending SIGTSTP away. Call before the
// curses screen is made.
void keepCursesFromStopSignal();

// A non-blocking signalfd for the host signals, or -1.
int openHostSignalFd();

}  // namespace brimmel
