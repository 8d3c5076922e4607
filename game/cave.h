#pragma once

#include "console/console.h"

namespace brimmel {

// The cave runs this many passes a second on any machine (see the README).
inline constexpr int kCavePassesPerSecond = 2000;

// The local time of day in seconds since midnight, to the hundredth, as a
// single: what seeds the bats' random numbers.
float timeOfDay(Console& console);

}  // namespace brimmel
