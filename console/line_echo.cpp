#include "console/line_echo.h"

#include <algorithm>

#include "console/text_screen.h"

namespace brimmel {

namespace {

constexpr int kPastTheEnd = kScreenColumns + 1;
constexpr long kBottomRowStart = static_cast<long>(TextScreen::kPrintAreaBottom) * kScreenColumns;

char characterAt(const std::string& text, long index) {
  return index >= 0 && index < static_cast<long>(text.size()) ? text[index] : ' ';
}

}  // namespace

LineEcho::LineEcho(TextScreen& screen)
    : screen_(screen), bottomEnd_(-1), bottomColumn_(screen.cursorColumn()), areaStart_(0) {
  const long row = screen.cursorRow();
  const long column = screen.cursorColumn();
  if (row > TextScreen::kPrintAreaBottom) {
    // Up to column 80 of row 25; the rest follows once the first wrap has
    // scrolled a row of the print area free for it.
    bottomEnd_ = kPastTheEnd - column;
    areaStart_ = kBottomRowStart;
  } else {
    areaStart_ = (row - 1) * kScreenColumns + column - 2;  // the prompt's blank
  }
}

void LineEcho::redraw(const std::string& text, std::size_t from, std::size_t oldLength) {
  const long end = static_cast<long>(std::max(text.size(), oldLength));
  for (long i = static_cast<long>(from); i < end; ++i) {
    // Past row 25's part the next cell is not the one output goes to next.
    if (i == static_cast<long>(from) || i == bottomEnd_) moveTo(text, i);
    write(text, i);
  }
}

void LineEcho::place(const std::string& text, std::size_t index) {
  moveTo(text, static_cast<long>(index));
}

LineEcho::Cell LineEcho::cellOf(long index) const {
  if (index < bottomEnd_) {
    return Cell{TextScreen::kPrintAreaBottom + 1, bottomColumn_ + static_cast<int>(index)};
  }
  const long cell = areaStart_ + index - bottomEnd_;
  return Cell{static_cast<int>(cell / kScreenColumns) + 1,
              static_cast<int>(cell % kScreenColumns) + 1};
}

bool LineEcho::belowPrintArea(long index) const {
  return index >= bottomEnd_ && cellOf(index).row > TextScreen::kPrintAreaBottom;
}

void LineEcho::moveTo(const std::string& text, long index) {
  if (!belowPrintArea(index)) {
    const Cell cell = cellOf(index);
    screen_.moveCursor(cell.row, cell.column);
    return;
  }
  // The cell is not on the screen yet: stand past the end of the row before
  // it instead, by writing the cell before it again, so that the next
  // character scrolls the print area as any output does.
  const Cell before = cellOf(index - 1);
  screen_.moveCursor(before.row, before.column);
  write(text, index - 1);
}

void LineEcho::write(const std::string& text, long index) {
  // A glyph written past the end of row 24 or 25 first scrolls the print area.
  const bool scrolls =
      screen_.cursorColumn() == kPastTheEnd && screen_.cursorRow() >= TextScreen::kPrintAreaBottom;
  screen_.putChar(static_cast<std::uint8_t>(characterAt(text, index)));
  if (scrolls) areaStart_ -= kScreenColumns;
}

}  // namespace brimmel
