#pragma once

#include <signal.h>

namespace brimmel {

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
