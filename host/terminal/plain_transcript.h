#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/announcer.h"
#include "host/display.h"
#include "host/standstill.h"

namespace brimmel {

// The game as plain lines for a terminal screen reader or a braille
// display: each announcement as lines of its own, and the line being typed
// at a prompt ("? " and the answer) on a line of its own, kept up to date
// as a terminal's own line editing would, with backspaces and spaces; no
// cursor addressing, no colours, nothing else of the picture. Returns the
// bytes to write; never a control character but backspace and line end.
class PlainTranscript {
 public:
  std::string announce(const Announcement& announcement);
  // Only the pictures in which the text cursor shows (line input waits)
  // write anything: the line as it now stands.
  std::string show(const ScreenImage& image);
  // Each time the reasons change, one line in words: why time stands still
  // ("Time stands still: suspended."), or, once it goes on again, "Time goes
  // on."
  std::string timeStandsStill(StillReasons reasons);

 private:
  void moveTo(std::string& out, std::size_t index);
  void write(std::string& out, std::size_t from, std::size_t to);
  std::string endTypedLine();

  bool typing_ = false;
  // The row the typed line begins on.
  int firstRow_ = 1;
  // The typed line's cells as written, and where the terminal's cursor
  // stands in them.
  std::vector<std::uint8_t> shown_;
  std::size_t cursor_ = 0;
  // Why time stands still as last said, or "" while it runs.
  std::string stillWords_;
};

}  // namespace brimmel
