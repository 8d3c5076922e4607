#pragma once

#include <string>
#include <string_view>

#include "host/recording_output.h"

namespace brimmel {

// A recording's file on disk, for the terminal and the window: each line
// goes to the kernel with write(2) as it comes, with no buffer of its own,
// so whatever ends the process, every line written so far stays.
class RecordingFile final : public RecordingOutput {
 public:
  // Creates or empties the file at `path`; check opened() before use.
  explicit RecordingFile(const std::string& path);
  ~RecordingFile() override;
  RecordingFile(const RecordingFile&) = delete;
  RecordingFile& operator=(const RecordingFile&) = delete;

  bool opened() const { return fd_ >= 0; }
  // Why the file could not be made, as strerror says.
  const std::string& problem() const { return problem_; }

  void writeLine(std::string_view line) override;

 private:
  int fd_ = -1;
  std::string problem_;
};

}  // namespace brimmel
