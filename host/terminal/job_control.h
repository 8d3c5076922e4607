#pragma once

#include <string_view>

namespace brimmel {

// What both terminal hosts do about the shell's job control and the
// signals that end the program; the terminal thread calls them, the host
// signals blocked (host_signals.h).

// True where a job-control shell could continue the program once it stops
// itself: only then does Ctrl-Z suspend it.
bool someoneCanContinue();

// Stops the whole job, as the shell expects of Ctrl-Z, and returns once it
// is continued, having taken that SIGCONT.
void stopThisJobUntilContinued();

// A signal that ends the program and came while it was stopped, taken, or 0.
int takeEndingSignal();

// How a recording names the end by `signal` (SIGHUP, SIGTERM or SIGQUIT).
std::string_view endingByName(int signal);

// Ends the process by `signal` itself, so that whoever started it sees why;
// the terminal has been given back already.
[[noreturn]] void dieOfSignal(int signal);

}  // namespace brimmel
