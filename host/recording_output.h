#pragma once

#include <string_view>

namespace brimmel {

// Where a recording's text goes as the game is played. Each line has reached
// the file (the kernel, not a buffer of the process) when writeLine returns,
// so a process that ends at any moment leaves every line written so far.
// Called by one thread at a time; the writer takes care of that.
class RecordingOutput {
 public:
  virtual ~RecordingOutput() = default;
  virtual void writeLine(std::string_view line) = 0;  // ends in its newline
};

// Told by a host that ends the program from outside the game (a signal, a
// closed terminal or window, a lost display) how it ended, so that the
// recording can say so. Any thread; only the first ending counts.
class EndingWitness {
 public:
  virtual ~EndingWitness() = default;
  virtual void endedFromOutside(std::string_view how) = 0;
};

}  // namespace brimmel
