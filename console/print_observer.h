#pragma once

#include <cstdint>
#include <string_view>

namespace brimmel {

// Told by the text screen what the game prints, as it prints it, so that the
// words can be followed without reading cells. Game thread only.
class PrintObserver {
 public:
  virtual ~PrintObserver() = default;

  // A glyph stored at the cursor (a space of a tab or a space run too). A
  // row that overflows into the next row does not end the line.
  virtual void glyphWritten(std::uint8_t code) = 0;
  // A line end, or the cursor put somewhere else: the line so far is done.
  virtual void lineBroken() = 0;
  virtual void screenCleared() = 0;

  // Line input: what it writes from here on is the player's typing.
  virtual void lineInputBegan() = 0;
  // Line input is over; `line` is what was typed, as it stands on the screen.
  virtual void lineInputEnded(std::string_view line) = 0;
};

}  // namespace brimmel
