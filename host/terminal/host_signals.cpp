#include "host/terminal/host_signals.h"

#include <pthread.h>
#include <sys/signalfd.h>

#include <initializer_list>

namespace brimmel {

sigset_t hostSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : {SIGINT, SIGWINCH, SIGTERM, SIGHUP, SIGQUIT})
    sigaddset(&set, signal);
  return set;
}

void blockHostSignals() {
  const sigset_t set = hostSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  // A stop from outside would leave the terminal in raw mode under the shell.
  std::signal(SIGTSTP, SIG_IGN);
}

int openHostSignalFd() {
  const sigset_t set = hostSignals();
  return signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
}

}  // namespace brimmel
