#pragma once

#include <termios.h>

#include <string_view>

namespace brimmel {

// The last line of defence for the terminal: when the program dies by a
// crash signal or std::terminate, write the prepared reset sequence and put
// back the saved terminal modes before the process goes, using only
// async-signal-safe calls. The state is process-wide because a signal handler
// can reach nothing else.

// Prepares the reset (`reset` is copied; at most 511 bytes are kept) and
// installs the handlers for SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT and
// std::terminate (the first time only); the handlers that were there before
// run afterwards.
void armEmergencyRestore(std::string_view reset, const termios& savedModes);

// The terminal has been restored the ordinary way: nothing more to undo.
void disarmEmergencyRestore();

// Restores the terminal now if still armed, then disarms; async-signal-safe.
void emergencyRestore();

}  // namespace brimmel
