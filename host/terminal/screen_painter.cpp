#include "host/terminal/screen_painter.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "host/pc/cp437.h"

namespace brimmel {
namespace {

// curs_set's visibilities.
constexpr int kInvisible = 0;
constexpr int kNormal = 1;
constexpr int kVeryVisible = 2;
// The shapes of the cursor-style sequence: steady block and steady underline.
constexpr int kSteadyBlock = 2;
constexpr int kSteadyUnderline = 4;

// Rows past the terminal's last are out of view.
int rowsInView() {
  return std::min(LINES, kScreenRows);
}

// Straight to the terminal, between curses' own flushed writes.
void writeNow(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

}  // namespace

ScreenPainter::ScreenPainter(TerminalSession& session)
    : session_(session), palette_(session.palette()) {
  const char* sequence = tigetstr("Ss");
  if (sequence != nullptr && sequence != reinterpret_cast<const char*>(-1)) {
    shapeSequence_ = sequence;
  }
}

bool ScreenPainter::terminalTooSmall() {
  return LINES < kNeededRows || COLS < kScreenColumns;
}

void ScreenPainter::paint(const ScreenImage& image) {
  writeNow(kBeginSynchronizedFrame);
  if (terminalTooSmall()) {
    paintSizeMessage();
  } else {
    if (!onTerminal_) erase();
    paintCells(image);
    placeCursor(image);
  }
  writeNow(kEndSynchronizedFrame);
}

void ScreenPainter::paintCells(const ScreenImage& image) {
  for (int row = 1; row <= rowsInView(); ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = image.at(row, column);
      if (!onTerminal_ || onTerminal_->at(row, column) != cell) paintCell(row, column, cell);
    }
  }
  onTerminal_ = image;
}

void ScreenPainter::paintCell(int row, int column, const Cell& cell) {
  const CellStyle style = styleOf(cell.attribute, palette_);
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.blink) attributes |= A_BLINK;
  const wchar_t text[2] = {static_cast<wchar_t>(unicodeOfCp437(cell.code)), L'\0'};
  cchar_t character;
  setcchar(&character, text, attributes, style.pair, nullptr);
  // The bottom-right cell reports an error (the cursor cannot move past it)
  // but is drawn all the same.
  mvadd_wch(row - 1, column - 1, &character);
}

void ScreenPainter::paintSizeMessage() {
  setCursorShape(CursorShape::hidden);
  erase();
  const std::string message = "brimmel needs a terminal of at least " +
                              std::to_string(kScreenColumns) + " columns by " +
                              std::to_string(kNeededRows) + " rows; this one has " +
                              std::to_string(COLS) + " by " + std::to_string(LINES) + ".";
  // Word-wrapped to the width there is; what does not fit is left out.
  int row = 0;
  std::size_t start = 0;
  while (start < message.size() && row < LINES) {
    std::size_t end = std::min(message.size(), start + static_cast<std::size_t>(COLS));
    if (end < message.size()) {
      const std::size_t space = message.rfind(' ', end);
      if (space != std::string::npos && space > start) end = space;
    }
    mvaddnstr(row++, 0, message.c_str() + start, static_cast<int>(end - start));
    start = end;
    while (start < message.size() && message[start] == ' ')
      ++start;
  }
  refresh();
  onTerminal_.reset();
}

void ScreenPainter::placeCursor(const ScreenImage& image) {
  if (image.cursorShape == CursorShape::hidden || image.cursorRow > rowsInView()) {
    // Hidden before the frame goes out, so it never shows where the frame
    // is being written.
    setCursorShape(CursorShape::hidden);
    refresh();
    return;
  }
  // Past the end of a row the cursor waits on the row's last cell.
  move(image.cursorRow - 1, std::min(image.cursorColumn, kScreenColumns) - 1);
  refresh();
  setCursorShape(image.cursorShape);
}

void ScreenPainter::setCursorShape(CursorShape shape) {
  if (shape == cursorShape_) return;
  cursorShape_ = shape;
  if (shape == CursorShape::hidden) {
    curs_set(kInvisible);
    return;
  }
  curs_set(kNormal);  // writes at once, as the frame before it did
  if (shapeSequence_ != nullptr) {
    session_.cursorShapeChanged();
    const int style = shape == CursorShape::underline ? kSteadyUnderline : kSteadyBlock;
    writeNow(tiparm(shapeSequence_, style));
  } else if (shape == CursorShape::halfBlock) {
    // Without shapes, the insert mode's cursor is at least the more visible one.
    curs_set(kVeryVisible);
  }
}

}  // namespace brimmel
