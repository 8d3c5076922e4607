#pragma once

#include <signal.h>

namespace brimmel {

// While alive, whatever is written to standard error goes nowhere: a sound
// library that cannot find a device prints its complaints there, and there
// is the terminal the game draws on.
class ScopedQuietStderr {
 public:
  ScopedQuietStderr();
  ~ScopedQuietStderr();
  ScopedQuietStderr(const ScopedQuietStderr&) = delete;
  ScopedQuietStderr& operator=(const ScopedQuietStderr&) = delete;

 private:
  int saved_ = -1;  // the original standard error, -1 when it was not moved
};

// While alive, the calling thread blocks the terminal's signals, and so does
// every thread it starts: a library's threads then never take a resize,
// interrupt or stop meant for the terminal's own handlers.
class ScopedBlockedSignals {
 public:
  ScopedBlockedSignals();
  ~ScopedBlockedSignals();
  ScopedBlockedSignals(const ScopedBlockedSignals&) = delete;
  ScopedBlockedSignals& operator=(const ScopedBlockedSignals&) = delete;

 private:
  sigset_t saved_{};
};

}  // namespace brimmel
