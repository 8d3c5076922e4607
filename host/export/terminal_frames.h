#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/display.h"
#include "host/terminal/terminal_colours.h"

namespace brimmel {

// Pictures as the text an 80 by 25 ANSI terminal is sent to show them, with
// the terminal front end's own colours (SGR sequences), glyphs (UTF-8) and
// cursor shapes: the first picture whole, each after it as only the cells
// that changed, then the cursor. The terminal is taken to be as the last
// text left it; its autowrap never acts, as every run of cells starts with
// an absolute move.
class TerminalFrames {
 public:
  explicit TerminalFrames(ColourDepth depth) : depth_(depth) {}

  // The text that takes the terminal from the last picture to `image`;
  // empty where nothing changed.
  std::string next(const ScreenImage& image);

 private:
  void appendCells(std::string& text, const ScreenImage& image, int row);
  void appendCursor(std::string& text, const ScreenImage& image);

  ColourDepth depth_;
  std::optional<ScreenImage> shown_;
  std::optional<std::uint8_t> attribute_;  // the SGR state the terminal is in
  std::optional<CursorShape> cursorShape_;
};

}  // namespace brimmel
