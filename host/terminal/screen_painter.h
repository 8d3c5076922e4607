#pragma once

#include <optional>

#include "host/display.h"
#include "host/terminal/terminal_colours.h"

namespace brimmel {

// Terminals that know synchronized output (mode 2026) show what comes between
// these only once it is all there: curses writes a frame in several pieces.
// Terminals without the mode ignore both.
inline constexpr const char* kBeginSynchronizedFrame = "\x1b[?2026h";
inline constexpr const char* kEndSynchronizedFrame = "\x1b[?2026l";

// Puts pictures on the curses screen: only the cells that differ from the
// picture already there, then the cursor. A terminal smaller than the
// picture gets a message naming the size needed instead. Curses thread only.
class ScreenPainter {
 public:
  explicit ScreenPainter(const Palette& palette);

  void paint(const ScreenImage& image);

  // The terminal changed under us (resized): the next paint draws everything.
  void invalidate() { onTerminal_.reset(); }

 private:
  void paintCells(const ScreenImage& image);
  void paintCell(int row, int column, const Cell& cell);
  void paintSizeMessage();
  void placeCursor(const ScreenImage& image);
  void setCursorShape(CursorShape shape);

  Palette palette_;
  // What the terminal shows now, when it shows a picture.
  std::optional<ScreenImage> onTerminal_;
  CursorShape cursorShape_ = CursorShape::hidden;
  // The terminal's sequence that picks a cursor shape, where it has one.
  const char* shapeSequence_ = nullptr;
};

}  // namespace brimmel
