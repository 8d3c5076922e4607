#include "host/terminal/shell_picture.h"

#include <optional>

#include "host/terminal/cp437.h"

namespace brimmel {

std::string shellPicture(const ScreenImage& image, ColourDepth depth) {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) {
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
