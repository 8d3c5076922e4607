#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/recording.h"
#include "host/display.h"
#include "host/sound.h"

namespace brimmel {

// What a replay hands out as it goes, in the order of the console's time.
// Every call comes on the thread that called replayOnVirtualHost, from
// inside the replay; an observer must not keep references past the call.
class ReplayObserver {
 public:
  virtual ~ReplayObserver() = default;
  // Each picture that differs from the one before, at the console time it
  // was first shown (the first picture included).
  virtual void picture(Nanos at, const ScreenImage& image) {
    (void)at;
    (void)image;
  }
  // Each change of the tone output, at its ideal time (0 Hz is silence).
  virtual void tone(const ToneChange& change) { (void)change; }
  // Each ring of the bell.
  virtual void bell(Nanos at) { (void)at; }
};

// How a replay compared with its recording.
struct ReplayOutcome {
  bool exact = false;  // every checkpoint agreed and the game ended as recorded
  std::string
      departure;       // the first departure ("checkpoint 12 at look 3456: screen"); empty if exact
  std::string ending;  // how the recorded game ended ("program", "terminated", ...)
  Nanos timePlayed = 0;         // console time when the replay stopped
  std::uint64_t pictures = 0;   // pictures the replay showed
  std::size_t checkpoints = 0;  // checkpoints that agreed
  // The one line that `--replay FILE --check` prints, without its newline:
  // "ending program, 77 pictures, 0:37.82 played, 25 checkpoints: exact".
  std::string summary() const;
};

// Plays `recording` through the real game and console on the virtual host,
// as fast as the machine can: each recorded input is given to the game at its
// recorded look (a wait's input at its recorded console time), each recorded
// time of day is what the game reads, and each checkpoint is compared at its
// look. The replay stops at the first departure, at the program's end, or
// where the recording runs out (a recording cut short by a signal replays up
// to there). `observer` may be null.
ReplayOutcome replayOnVirtualHost(const Recording& recording, ReplayObserver* observer = nullptr);

}  // namespace brimmel
