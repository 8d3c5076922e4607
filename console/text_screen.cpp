#include "console/text_screen.h"

#include <algorithm>

#include "console/control_codes.h"
#include "console/number_format.h"
#include "console/stops.h"

namespace brimmel {

namespace {
constexpr int kPastTheEnd = kScreenColumns + 1;
constexpr int kTabSpacing = 8;
constexpr std::uint8_t kNormalAttribute = 7;  // light grey on black, no blink
constexpr std::uint8_t kBlinkBit = 0x80;
constexpr std::uint8_t kBackgroundBits = 0x70;
constexpr int kBlinkingColours = 16;  // setColour 16-31: colour minus 16, blinking
constexpr int kHighestColour = 31;
constexpr int kBottomRow = kScreenRows;  // row 25, outside the print area

int columnsLeftOnRow(int column) {
  return kPastTheEnd - column;
}
}  // namespace

TextScreen::TextScreen(Display& display, Bell& bell, Stops& stops)
    : display_(display), bell_(bell), stops_(stops), image_(display.startImage()) {
  image_.cursorRow = std::clamp(image_.cursorRow, 1, kScreenRows);
  image_.cursorColumn = std::clamp(image_.cursorColumn, 1, kScreenColumns);
  image_.cursorShape = CursorShape::hidden;
  // A host cursor on the bottom row is taken into the print area; the scroll
  // that makes room for it waits for the first screen operation.
  if (image_.cursorRow == kBottomRow) {
    image_.cursorRow = kPrintAreaBottom;
    startScrollPending_ = true;
  }
}

void TextScreen::settleStart() {
  if (!startScrollPending_) return;
  startScrollPending_ = false;
  scrollPrintArea();
}

void TextScreen::selectTextMode() {
  settleStart();
  if (display_.showsTextMode()) return;
  attribute_ = kNormalAttribute;
  for (int row = 1; row <= kScreenRows; ++row)
    blankRow(row);
  setCursor(1, 1);
}

void TextScreen::clearScreen() {
  settleStart();
  for (int row = 1; row <= kScreenRows; ++row)
    blankRow(row);
  setCursor(1, 1);
}

void TextScreen::setColour(int foreground) {
  settleStart();
  if (foreground < 0 || foreground > kHighestColour) stops_.errorStop("setColour");
  const std::uint8_t background = attribute_ & kBackgroundBits;
  if (foreground < kBlinkingColours) {
    attribute_ = static_cast<std::uint8_t>(background | foreground);
  } else {
    attribute_ =
        static_cast<std::uint8_t>(kBlinkBit | background | (foreground - kBlinkingColours));
  }
}

void TextScreen::moveCursor(int row, int column) {
  settleStart();
  if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) {
    stops_.errorStop("moveCursor");
  }
  setCursor(row, column);
}

void TextScreen::printText(std::string_view text, PrintEnding ending) {
  settleStart();
  fitOnRow(static_cast<int>(text.size()));
  for (char c : text)
    putChar(static_cast<std::uint8_t>(c));
  applyEnding(ending);
}

void TextScreen::printSpaces(int count) {
  settleStart();
  const int spaces = std::max(count, 0) % kScreenColumns;
  for (int i = 0; i < spaces; ++i)
    putChar(' ');
}

void TextScreen::printNumber(float value, PrintEnding ending) {
  // A number is printed as its text is: the same fit rule and ending.
  printText(formatNumber(value), ending);
}

void TextScreen::putChar(std::uint8_t code) {
  settleStart();
  const int row = image_.cursorRow;
  using namespace control;
  switch (code) {
    case kBell:  // rings the bell
      bell_.ring();
      break;
    case kTab:  // spaces to the next tab stop
      writeSpacesToTabStop();
      break;
    case kLineFeed:  // a line end
    case kEnter:
      newLine();
      break;
    case kHome:  // the cursor to row 1, column 1
      setCursor(1, 1);
      break;
    case kFormFeed:  // clears the screen
      clearScreen();
      break;
    case kCursorRight:  // the cursor one right (see cursorRight)
      cursorRight();
      break;
    case kCursorLeft:  // the cursor one left (see cursorLeft)
      cursorLeft();
      break;
    case kCursorUp:
      // Up within the print area only: not from row 1, and row 25 stays put.
      if (row >= 2 && row <= kPrintAreaBottom) setCursor(row - 1, image_.cursorColumn);
      break;
    case kCursorDown:
      // Down within the print area only: never onto row 25.
      if (row < kPrintAreaBottom) setCursor(row + 1, image_.cursorColumn);
      break;
    default:  // every other code is a glyph, 1, 2, 4 and 8 too
      writeGlyph(code);
      break;
  }
}

void TextScreen::newLine() {
  settleStart();
  const int row = image_.cursorRow;
  if (row >= kPrintAreaBottom) {
    scrollPrintArea();
    setCursor(kPrintAreaBottom, 1);
  } else {
    setCursor(row + 1, 1);
  }
}

void TextScreen::setCursorShape(CursorShape shape) {
  settleStart();
  if (image_.cursorShape == shape) return;
  image_.cursorShape = shape;
  touch();
}

void TextScreen::present() {
  if (!changed_) return;
  changed_ = false;
  const bool cursorMatters = image_.cursorShape != CursorShape::hidden;
  if (shownAny_ && image_.cells == shown_.cells && image_.cursorShape == shown_.cursorShape &&
      (!cursorMatters ||
       (image_.cursorRow == shown_.cursorRow && image_.cursorColumn == shown_.cursorColumn))) {
    return;
  }
  shown_ = image_;
  shownAny_ = true;
  picturesShown_.fetch_add(1, std::memory_order_relaxed);
  display_.show(image_);
}

void TextScreen::scrollPrintArea() {
  const auto rowStart = [this](int row) {
    return image_.cells.begin() + (row - 1) * kScreenColumns;
  };
  std::copy(rowStart(2), rowStart(kPrintAreaBottom + 1), rowStart(1));
  touch();
  blankRow(kPrintAreaBottom);
}

void TextScreen::blankRow(int row) {
  for (int column = 1; column <= kScreenColumns; ++column) {
    setCell(image_.at(row, column), Cell{' ', attribute_});
  }
}

void TextScreen::writeGlyph(std::uint8_t code) {
  if (image_.cursorColumn == kPastTheEnd) newLine();
  setCell(image_.at(image_.cursorRow, image_.cursorColumn), Cell{code, attribute_});
  setCursor(image_.cursorRow, image_.cursorColumn + 1);
}

void TextScreen::writeSpacesToTabStop() {
  // At least one space, then on to the column after a multiple of 8; the
  // past-the-end column 81 counts as such a stop.
  do {
    writeGlyph(' ');
  } while ((image_.cursorColumn - 1) % kTabSpacing != 0);
}

void TextScreen::cursorRight() {
  const int row = image_.cursorRow;
  if (image_.cursorColumn < kScreenColumns) {
    setCursor(row, image_.cursorColumn + 1);
  } else if (row < kPrintAreaBottom) {
    setCursor(row + 1, 1);
  } else {
    setCursor(row, kScreenColumns);  // the last two rows do not wrap
  }
}

void TextScreen::cursorLeft() {
  const int row = image_.cursorRow;
  if (image_.cursorColumn > 1) {
    setCursor(row, image_.cursorColumn - 1);
  } else if (row > 1 && row < kBottomRow) {
    setCursor(row - 1, kScreenColumns);
  }
}

void TextScreen::setCursor(int row, int column) {
  if (image_.cursorRow == row && image_.cursorColumn == column) return;
  image_.cursorRow = row;
  image_.cursorColumn = column;
  touch();
}

void TextScreen::setCell(Cell& cell, Cell value) {
  if (cell == value) return;
  cell = value;
  touch();
}

void TextScreen::applyEnding(PrintEnding ending) {
  switch (ending) {
    case PrintEnding::none:
      break;
    case PrintEnding::lineEnd:
      newLine();
      break;
    case PrintEnding::nextZone: {
      const int column = image_.cursorColumn;
      const int spaces = kZoneWidth - (column - 1) % kZoneWidth;
      // A zone is only worth moving to when a whole zone still fits behind it.
      if (columnsLeftOnRow(column) < spaces + kZoneWidth) {
        newLine();
      } else {
        for (int i = 0; i < spaces; ++i)
          putChar(' ');
      }
      break;
    }
  }
}

void TextScreen::fitOnRow(int length) {
  const int column = image_.cursorColumn;
  if (length > columnsLeftOnRow(column) && column != 1) newLine();
}

}  // namespace brimmel
