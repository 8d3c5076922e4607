/*
 * Points descriptor 2 at /dev/null while a guard lives and keeps a duplicate of the old one,
 * through which sayOnStderr still writes. One mutex covers the swap, the restoring and each such
 * line, so the duplicate is not closed halfway through a line.
 */
#include "host/pc/quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace brimmel {
namespace {

std::mutex stderrMutex;
int playersStderr = STDERR_FILENO;  // under stderrMutex; the saved one while quiet

}  // namespace

ScopedQuietStderr::ScopedQuietStderr() {
  std::lock_guard lock(stderrMutex);
  // Quiet already (another thread's guard): the player's stderr is kept.
  if (playersStderr != STDERR_FILENO) return;
  std::fflush(stderr);
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (nowhere < 0) return;
  saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  // Where the swap fails, saved_ goes back to -1, which tells the destructor to restore nothing.
  if (saved_ >= 0 && dup2(nowhere, STDERR_FILENO) < 0) {
    close(saved_);
    saved_ = -1;
  }
  close(nowhere);
  if (saved_ >= 0) playersStderr = saved_;
}

ScopedQuietStderr::~ScopedQuietStderr() {
  if (saved_ < 0) return;
  std::lock_guard lock(stderrMutex);
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
  playersStderr = STDERR_FILENO;
}

void sayOnStderr(std::string_view line) {
  std::string text(line);
  text += '\n';
  std::lock_guard lock(stderrMutex);
  std::fflush(stderr);
  // write may take only part of the text, so each turn sends the rest.
  for (std::size_t written = 0; written < text.size();) {
    const ssize_t done = write(playersStderr, text.data() + written, text.size() - written);
    if (done <= 0) return;
    written += static_cast<std::size_t>(done);
  }
}

}  // namespace brimmel
