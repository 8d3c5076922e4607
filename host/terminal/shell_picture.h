#pragma once

#include <string>

#include "host/display.h"
#include "host/terminal/terminal_colours.h"

namespace brimmel {

// What a shell's window is left with after the program has left curses: the
// window cleared, then the picture as plain ANSI text (SGR colours, UTF-8
// glyphs, one line per row) on the normal screen, where it stays with the
// shell's prompt below it. Only the rows down to the last that holds
// anything but blanks on black are printed, or down to the one above the
// cursor's if that is lower, so the prompt comes on the cursor's row at the
// latest; an empty picture with the cursor at the top prints no row at all.
std::string shellPicture(const ScreenImage& image, ColourDepth depth);

}  // namespace brimmel
