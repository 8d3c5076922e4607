#pragma once

#include <chrono>

#include "host/pc/text_mode_picture.h"

namespace brimmel {

// The text mode's blink timing, counted in its 70 Hz frames from the moment
// the picture first showed: blinking cells show their glyph for 32 frames and their
// background for 32 (about 457 ms each); the cursor is shown for 16 frames
// and hidden for 16.
BlinkPhases blinkPhasesAt(std::chrono::nanoseconds sinceStart);

// The first moment after `sinceStart` where either phase changes.
std::chrono::nanoseconds nextBlinkChangeAfter(std::chrono::nanoseconds sinceStart);

}  // namespace brimmel
