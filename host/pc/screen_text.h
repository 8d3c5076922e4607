#pragma once

#include <string>

#include "host/display.h"

namespace brimmel {

// The picture as a screen reader reads it out: its rows as UTF-8 text, each
// on a line of its own without the blanks at its end, blank rows left out.
std::string screenText(const ScreenImage& image);

}  // namespace brimmel
