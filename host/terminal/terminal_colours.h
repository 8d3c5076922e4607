#pragma once

#include <cstdint>
#include <string>

namespace brimmel {

// How many of the PC palette's colours the terminal can show.
enum class ColourDepth { none, eight, sixteen };

struct Palette {
  ColourDepth depth = ColourDepth::none;
  int pairs = 0;  // colour pairs the terminal offers, pair 0 included
};

// The terminal (ANSI/curses) colour number of PC colour 0-15. The PC order
// (blue 1, red 4) is the ANSI order (red 1, blue 4) with bits 0 and 2 swapped;
// bit 3, brightness, stays where it is.
constexpr short ansiColourOf(int pcColour) {
  return static_cast<short>((pcColour & 0xA) | ((pcColour & 1) << 2) | ((pcColour >> 2) & 1));
}

// How a cell's attribute is drawn: a colour pair and the extra attributes.
struct CellStyle {
  short pair = 0;
  bool bold = false;
  bool blink = false;
  bool operator==(const CellStyle&) const = default;
};
CellStyle styleOf(std::uint8_t attribute, const Palette& palette);

// The pairs styleOf uses are 1 to pairCount(depth); these are their colours.
struct PairColours {
  short foreground = 0;
  short background = 0;
  bool operator==(const PairColours&) const = default;
};
int pairCount(ColourDepth depth);
PairColours coloursOfPair(int pair, ColourDepth depth);

// The SGR sequence that selects an attribute on an ANSI terminal, for the
// picture printed after the program has left curses.
std::string sgrOf(std::uint8_t attribute, ColourDepth depth);

}  // namespace brimmel
