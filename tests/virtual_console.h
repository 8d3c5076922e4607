#pragma once

// A console wired to the virtual host, for tests that run the real console
// and game code in simulated time.
#include <string>

#include "console/console.h"
#include "host/virtual/virtual_host.h"

namespace brimmel::testing {

struct VirtualConsole {
  VirtualHost host;
  Console console{host.platform()};

  VirtualConsole() { host.connect(console.keySink()); }

  const ScreenImage& screen() { return console.screen().image(); }
};

// The characters of one row of a picture, as bytes (code page 437 codes).
inline std::string rowText(const ScreenImage& image, int row) {
  std::string text;
  for (int column = 1; column <= kScreenColumns; ++column) {
    text.push_back(static_cast<char>(image.at(row, column).code));
  }
  return text;
}

// The row without its trailing blanks.
inline std::string rowTrimmed(const ScreenImage& image, int row) {
  std::string text = rowText(image, row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace brimmel::testing
