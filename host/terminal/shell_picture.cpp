/*
 * Turns a screen picture into one string for the shell's window: it finds how many rows matter,
 * then writes each at full width.
 */
#include "host/terminal/shell_picture.h"

#include <algorithm>
#include <optional>

#include "host/pc/cp437.h"

namespace brimmel {
namespace {

// Cursor to the top left, then the whole window erased.
constexpr const char* kClearWindow = "\x1b[H\x1b[2J";

// Code page 437 has three codes that show nothing: 0, the space and 255.
bool isBlankOnBlack(const Cell& cell) {
  const bool blankGlyph = cell.code == 0 || cell.code == ' ' || cell.code == 0xFF;
  return blankGlyph && backgroundOf(cell.attribute) == 0;
}

bool rowIsBlank(const ScreenImage& image, int row) {
  for (int column = 1; column <= kScreenColumns; ++column) {
    if (!isBlankOnBlack(image.at(row, column))) return false;
  }
  return true;
}

int rowsToPrint(const ScreenImage& image) {
  int lastFilled = kScreenRows;
  while (lastFilled > 0 && rowIsBlank(image, lastFilled))
    --lastFilled;
  // With row 5 the last filled and the cursor on row 10, 9 rows are printed, and the ninth's
  // newline leads to row 10.
  return std::max(lastFilled, image.cursorRow - 1);
}

}  // namespace

std::string shellPicture(const ScreenImage& image, ColourDepth depth) {
  std::string text = kClearWindow;
  const int rows = rowsToPrint(image);
  for (int row = 1; row <= rows; ++row) {
    // Empty at the start of each row, so the first cell sets its colours again after the reset
    // that ended the row before.
    std::optional<std::uint8_t> attribute;
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = image.at(row, column);
      if (cell.attribute != attribute) {
        attribute = cell.attribute;
        text += sgrOf(cell.attribute, depth);
      }
      appendUtf8(text, unicodeOfCp437(cell.code));
    }
    text += "\x1b[0m\n";
  }
  return text;
}

}  // namespace brimmel
