#pragma once

#include <string>

#include "host/display.h"
#include "host/terminal/terminal_colours.h"

namespace brimmel {

// The picture as plain ANSI text (SGR colours, UTF-8 glyphs, one line per
// row), printed after the program has left curses so that it stays on the
// terminal's normal screen with the shell's prompt below it.
std::string shellPicture(const ScreenImage& image, ColourDepth depth);

}  // namespace brimmel
