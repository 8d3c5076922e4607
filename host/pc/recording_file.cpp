#include "host/pc/recording_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace brimmel {

RecordingFile::RecordingFile(const std::string& path) {
  fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) problem_ = std::strerror(errno);
}

RecordingFile::~RecordingFile() {
  if (fd_ >= 0) close(fd_);
}

void RecordingFile::writeLine(std::string_view line) {
  // A full disk loses the rest of the recording, never the game.
  while (fd_ >= 0 && !line.empty()) {
    const ssize_t written = write(fd_, line.data(), line.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    line.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace brimmel
