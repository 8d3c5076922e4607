#pragma once

// The characters of a picture's rows, as bytes (code page 437 codes).
#include <string>

#include "host/display.h"

namespace brimmel::testing {

// `length` cells of `row` from `column` on.
inline std::string textAt(const ScreenImage& image, int row, int column, int length) {
  std::string text;
  for (int c = column; c < column + length; ++c)
    text.push_back(static_cast<char>(image.at(row, c).code));
  return text;
}

inline std::string rowText(const ScreenImage& image, int row) {
  return textAt(image, row, 1, kScreenColumns);
}

// The row without its trailing blanks.
inline std::string rowTrimmed(const ScreenImage& image, int row) {
  std::string text = rowText(image, row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace brimmel::testing
