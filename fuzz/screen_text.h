#pragma once

// Whether a text stands on the screen, read row after row without breaks, so
// that a message wrapped at the right edge is still found.
#include <string>
#include <string_view>

#include "host/display.h"

namespace brimmel::fuzz {

inline bool screenShows(const ScreenImage& image, std::string_view text) {
  std::string all;
  for (const Cell& cell : image.cells)
    all.push_back(static_cast<char>(cell.code));
  return all.find(text) != std::string::npos;
}

}  // namespace brimmel::fuzz
