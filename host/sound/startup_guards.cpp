/*
 * Two guards that save a piece of state on construction, change it, and put it back on
 * destruction: the process's standard error descriptor and the calling thread's signal mask.
 */
#include "host/sound/startup_guards.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>

namespace brimmel {

ScopedQuietStderr::ScopedQuietStderr() {
  std::fflush(stderr);
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (nowhere < 0) return;
  // If this copy fails, saved_ stays -1, standard error is left alone and the destructor does
  // nothing.
  saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (saved_ >= 0 && dup2(nowhere, STDERR_FILENO) < 0) {
    close(saved_);
    saved_ = -1;
  }
  close(nowhere);
}

ScopedQuietStderr::~ScopedQuietStderr() {
  if (saved_ < 0) return;
  // Flushed before the descriptor moves back, so leftover buffered text still goes to /dev/null.
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
}

ScopedBlockedSignals::ScopedBlockedSignals() {
  sigset_t terminalSignals;
  sigemptyset(&terminalSignals);
  for (const int number : {SIGWINCH, SIGINT, SIGTERM, SIGQUIT, SIGHUP, SIGTSTP}) {
    sigaddset(&terminalSignals, number);
  }
  pthread_sigmask(SIG_BLOCK, &terminalSignals, &saved_);
}

ScopedBlockedSignals::~ScopedBlockedSignals() {
  pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
}

}  // namespace brimmel
