#pragma once

#include <span>
#include <string_view>

#include "host/key_sink.h"

namespace brimmel {

// One button of the touch pad: the key's name, what the button shows (a
// sign where the name would not fit a narrow key), the key press a touch gives,
// and its place in the pad's grid of kTouchPadColumns columns (row and
// column from 0, `span` columns wide).
struct TouchPadKey {
  std::string_view label;
  std::string_view face;
  KeyPress press;
  int row = 0;
  int column = 0;
  int span = 1;
};

inline constexpr int kTouchPadColumns = 7;

// The keys that play the whole game by touch: the moves and swords laid out
// as on the numeric keypad (7 8 9 / 4 _ 6 / _ 2 _) in the first three
// columns; the answers, the coordinates and the line editor's keys beside
// them; Space across the bottom. Letters are the upper-case keys the game
// compares with.
std::span<const TouchPadKey> touchPadKeys();

}  // namespace brimmel
