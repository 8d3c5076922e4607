#pragma once

#include <string>

#include "host/standstill.h"

namespace brimmel {

// Why time stands still, in a few words for a title ("paused", "paused:
// minimised"), or "" while it runs. Where several reasons hold, the one the
// player can end soonest speaks: the Pause key's own, then the picture's
// (minimised, without the keyboard, too small), then a suspended program.
std::string whyTimeStandsStill(StillReasons reasons);

// The game's name, with why time stands still in brackets behind it while
// it does: "The Saga Of Brimmel (paused)".
std::string gameTitle(StillReasons reasons);

}  // namespace brimmel
