#pragma once

#include <cstdint>

#include "host/clock.h"

namespace brimmel {

// A change of the tone output, stamped with its ideal time on the clock's
// timeline: a host keeps or hands on what setTone was given.
struct ToneChange {
  Nanos at = 0;
  std::uint32_t frequency = 0;  // 0 is silence
  bool operator==(const ToneChange&) const = default;
};

// The one-voice square-wave tone output.
class ToneGenerator {
 public:
  virtual ~ToneGenerator() = default;

  // From `at` on the clock's timeline (Clock::now), sound `frequency` whole
  // hertz, or be silent for 0. A new tone replaces the old one. Called by the
  // player step (on the clock's thread) with the step's ideal time, and by the
  // game thread to silence everything at once; never concurrently.
  virtual void setTone(Nanos at, std::uint32_t frequency) = 0;
};

// A short beep of its own, beside and independent of the tone output's
// timing. Called by the game thread.
class Bell {
 public:
  virtual ~Bell() = default;
  virtual void ring() = 0;
};

}  // namespace brimmel
