#pragma once

#include "host/display.h"

namespace brimmel {

// The style number of the cursor-style sequence (DECSCUSR) that shows a
// cursor shape that is not hidden: a steady underline, and for the half
// block, which terminals lack, the steady block, the more visible one.
constexpr int cursorStyleOf(CursorShape shape) {
  constexpr int kSteadyBlock = 2;
  constexpr int kSteadyUnderline = 4;
  return shape == CursorShape::underline ? kSteadyUnderline : kSteadyBlock;
}

}  // namespace brimmel
