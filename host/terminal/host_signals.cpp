/*
 * Builds one signal set and uses it both for the thread mask and for the signalfd, so what is
 * blocked and what is read stay the same.
 */
#include "host/terminal/host_signals.h"

#include <pthread.h>
#include <sys/signalfd.h>

#include <initializer_list>

namespace brimmel {

sigset_t hostSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : {SIGINT, SIGWINCH, SIGTSTP, SIGCONT, SIGTERM, SIGHUP, SIGQUIT})
    sigaddset(&set, signal);
  return set;
}

void blockHostSignals() {
  const sigset_t set = hostSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void keepCursesFromStopSignal() {
  struct sigaction action {};
  action.sa_handler = [](int) {};
  sigemptyset(&action.sa_mask);
  sigaction(SIGTSTP, &action, nullptr);
}

int openHostSignalFd() {
  const sigset_t set = hostSignals();
  // The -1 asks for a new descriptor; it receives only signals that stay blocked.
  return signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
}

}  // namespace brimmel
