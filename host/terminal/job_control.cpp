#include "host/terminal/job_control.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace brimmel {
namespace {

// The parent of process `pid`, or 0 where it cannot be read.
pid_t parentOf(pid_t pid) {
  std::FILE* stat = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
  if (stat == nullptr) return 0;
  char line[512] = {};
  const bool read = std::fgets(line, sizeof line, stat) != nullptr;
  std::fclose(stat);
  // The command's name in parentheses may hold anything; the state and the
  // parent follow its last parenthesis.
  const char* afterName = read ? std::strrchr(line, ')') : nullptr;
  int parent = 0;
  if (afterName == nullptr || std::sscanf(afterName + 1, " %*c %d", &parent) != 1) return 0;
  return parent;
}

}  // namespace

// A stop is undone only by a job-control shell, which runs a job in a
// process group of its own from another group of the same session: the
// program itself, or a wrapper such as make that started it in the same
// group. Started by a terminal emulator, a multiplexer, ssh or a launcher,
// no process up the line is such a shell, and nothing would ever continue it.
bool someoneCanContinue() {
  const pid_t group = getpgrp();
  const pid_t session = getsid(0);
  pid_t parent = getppid();
  while (parent > 1) {
    if (getpgid(parent) != group) return getsid(parent) == session;
    parent = parentOf(parent);  // a wrapper in the program's own group: look above it
  }
  return false;
}

void stopThisJobUntilContinued() {
  kill(0, SIGSTOP);
  // The SIGCONT that continues the process is taken here, so it is not
  // taken for a stop from outside. The stop does not always come before
  // kill() returns: this thread may run on a little until the whole process
  // stops, and it must not go on before then.
  sigset_t continued;
  sigemptyset(&continued);
  sigaddset(&continued, SIGCONT);
  while (sigwaitinfo(&continued, nullptr) < 0 && errno == EINTR) {
  }
}

// Such a signal comes ahead of the SIGCONT that lets a stopped job act on
// it: the shell's kill of a stopped job sends both, and so does closing a
// terminal that holds one.
int takeEndingSignal() {
  sigset_t ending;
  sigemptyset(&ending);
  for (int signal : {SIGHUP, SIGTERM, SIGQUIT})
    sigaddset(&ending, signal);
  const timespec noWait{};
  return std::max(sigtimedwait(&ending, nullptr, &noWait), 0);
}

std::string_view endingByName(int signal) {
  return signal == SIGHUP ? "hangup" : signal == SIGTERM ? "terminated" : "quit";
}

void dieOfSignal(int signal) {
  std::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  _exit(128 + signal);
}

}  // namespace brimmel
