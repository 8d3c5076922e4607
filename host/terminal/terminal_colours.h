#pragma once

#include <cstdint>
#include <string>

namespace brimmel {

// How the terminal shows the PC palette's 16 colours: not at all, as its
// own 8 (bold for the bright half) or 16, or exactly, by their RGB values.
enum class ColourDepth { none, eight, sixteen, exact };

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

// The colour a direct-colour terminal description takes for PC colour 0-15:
// its RGB value as 0xRRGGBB. Those descriptions send the values below 8 as
// the terminal's own colours 0-7, so black goes as 0x010101, one step above
// it, which no eye tells from black.
int directColourOf(int pcColour);

// The pairs styleOf uses are 1 to pairCount(depth); these are their colours:
// terminal colour numbers, or with exact colours the values directColourOf
// gives.
struct PairColours {
  int foreground = 0;
  int background = 0;
  bool operator==(const PairColours&) const = default;
};
int pairCount(ColourDepth depth);
PairColours coloursOfPair(int pair, ColourDepth depth);

// The SGR sequence that selects an attribute on an ANSI terminal, for the
// picture printed after the program has left curses.
std::string sgrOf(std::uint8_t attribute, ColourDepth depth);

}  // namespace brimmel
