#pragma once

#include <optional>

#include "host/display.h"
#include "host/terminal/terminal_session.h"

namespace brimmel {

// Terminals that know synchronized output (mode 2026) show what comes between
// these only once it is all there: curses writes a frame in several pieces.
// Terminals without the mode ignore both.
inline constexpr const char* kBeginSynchronizedFrame = "\x1b[?2026h";
inline constexpr const char* kEndSynchronizedFrame = "\x1b[?2026l";

// The terminal rows the game needs: its bottom row, 25, is never written
// by the game, so 24 rows show all of it.
inline constexpr int kNeededRows = kScreenRows - 1;

// Puts pictures on the curses screen: only the cells that differ from the
// picture already there, then the cursor. Where the print area has moved up
// by whole rows, the terminal scrolls it first with its own scrolling, which
// curses does not find by itself when rows repeat, as the logo's do. A terminal of 24 rows shows
// rows 1 to 24; one smaller than 80 by 24 gets a message naming the size needed instead. Curses
// thread only.
class ScreenPainter {
 public:
  explicit ScreenPainter(TerminalSession& session);

  // Whether curses' screen is too small for the picture, which paint() then
  // replaces with the size message.
  static bool terminalTooSmall();

  void paint(const ScreenImage& image);

  // The terminal changed under us (resized, or handed back after a
  // suspend): the next paint draws everything and sets the cursor's shape.
  void invalidate() {
    onTerminal_.reset();
    cursorShape_.reset();
  }

 private:
  void scrollIfItPays(const ScreenImage& image);
  // Scrolls the terminal's rows from the top to `bottom` (from 0) up.
  void scrollTerminal(int bottom, int rows);
  void paintCells(const ScreenImage& image);
  void paintCell(int row, int column, const Cell& cell);
  void paintSizeMessage();
  void placeCursor(const ScreenImage& image);
  void setCursorShape(CursorShape shape);

  TerminalSession& session_;
  Palette palette_;
  // What the terminal shows now, when it shows a picture.
  std::optional<ScreenImage> onTerminal_;
  // The cursor as the terminal shows it; unknown after invalidate.
  std::optional<CursorShape> cursorShape_;
  // The terminal's sequence that picks a cursor shape, where it has one.
  const char* shapeSequence_ = nullptr;
  // The terminal's sequences that scroll a region up, where it has them:
  // set the region, then n lines up at once or one line at a time.
  const char* setRegion_ = nullptr;
  const char* scrollLinesUp_ = nullptr;
  const char* scrollLineUp_ = nullptr;
};

}  // namespace brimmel
