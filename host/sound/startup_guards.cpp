/*
 * Blocks six signals in the calling thread for a scope, so that threads started meanwhile inherit
 * the mask.
 */
#include "host/sound/startup_guards.h"

#include <pthread.h>

#include <initializer_list>

namespace brimmel {

ScopedBlockedSignals::ScopedBlockedSignals() {
  sigset_t terminalSignals;
  sigemptyset(&terminalSignals);
  for (const int number : {SIGWINCH, SIGINT, SIGTERM, SIGQUIT, SIGHUP, SIGTSTP}) {
    sigaddset(&terminalSignals, number);
  }
  pthread_sigmask(SIG_BLOCK, &terminalSignals, &saved_);
}

ScopedBlockedSignals::~ScopedBlockedSignals() {
  // Restores the whole saved mask: unblocking the six would also free any that were blocked
  // before.
  pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
}

}  // namespace brimmel
