/*
 * Builds the text row by row, turning each cell's code into UTF-8.
 */
#include "host/pc/screen_text.h"

#include "host/pc/cp437.h"

namespace brimmel {

std::string screenText(const ScreenImage& image) {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) {
    // The last column kept: "AB" followed by blanks gives 2, a blank row 0.
    int end = kScreenColumns;
    while (end > 0 && (image.at(row, end).code == ' ' || image.at(row, end).code == 0))
      --end;
    if (end == 0) continue;
    if (!text.empty()) text.push_back('\n');
    for (int column = 1; column <= end; ++column)
      appendUtf8(text, unicodeOfCp437(image.at(row, column).code));
  }
  return text;
}

}  // namespace brimmel
