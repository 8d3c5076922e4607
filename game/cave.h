#pragma once

#include "console/console.h"

namespace brimmel {

// The cave runs this many passes a second on any machine: about what the
// machines the game was written for managed (docs/cave-pace.md says why).
inline constexpr int kCavePassesPerSecond = 2000;
// It runs them in bursts of this many, one burst every 5 ms: the game thread
// wakes 200 times a second instead of 2,000, and a key is seen at most 5 ms
// after it was pressed, far below what a player notices.
inline constexpr int kCavePassesPerBurst = 10;

// The local time of day in seconds since midnight, to the hundredth, as a
// single: what seeds the bats' random numbers.
float timeOfDay(Console& console);

}  // namespace brimmel
