#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "host/clock.h"

namespace brimmel {

// What an export says on standard error while it runs: once it has taken
// more than a second, a bar of how much of the recording's time has been
// written, redrawn in place, but only where standard error is a terminal
// (a log gets no bar); the bar goes away at the end.
class ExportProgress {
 public:
  // Nanoseconds of real time since the export began, asked at each report.
  using Elapsed = std::function<Nanos()>;
  // `write` takes the text for standard error; `length` is the recording's
  // time played.
  ExportProgress(std::function<void(const std::string&)> write, bool terminal, Nanos length,
                 Elapsed elapsed);

  // The export has written the recording up to its console time `at`.
  void reached(Nanos at);
  // Takes the bar away, if it was drawn.
  void done();

  static constexpr Nanos kQuietFor = 1'000'000'000;
  // Redrawn at most this often.
  static constexpr Nanos kRedrawEvery = 100'000'000;

 private:
  std::function<void(const std::string&)> write_;
  bool terminal_;
  Nanos length_;
  Elapsed elapsed_;
  bool drawn_ = false;
  Nanos lastDrawn_ = 0;
};

// Console time as minutes, seconds and hundredths: "1:05.20".
std::string playingTime(Nanos time);

// The line an export ends with: what it wrote, how big, how many pictures
// and how long, e.g. "brimmel: wrote win.gif: 16.1 kB, 77 pictures, 0:39.55".
std::string exportSummary(const std::string& path, std::uintmax_t bytes, std::uint64_t pictures,
                          Nanos length);

}  // namespace brimmel
