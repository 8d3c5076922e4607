#include "host/terminal/terminal_colours.h"

#include "host/display.h"

namespace brimmel {
namespace {

int foregroundsPerBackground(ColourDepth depth) {
  return depth == ColourDepth::sixteen ? 16 : 8;
}

int pairFor(int foreground, int background, ColourDepth depth) {
  const int perBackground = foregroundsPerBackground(depth);
  return 1 + background * perBackground + foreground % perBackground;
}

}  // namespace

CellStyle styleOf(std::uint8_t attribute, const Palette& palette) {
  const int foreground = foregroundOf(attribute);
  CellStyle style;
  style.blink = blinks(attribute);
  // Without the bright colours, bold stands for the bright half.
  style.bold = palette.depth != ColourDepth::sixteen && foreground >= 8;
  if (palette.depth == ColourDepth::none) return style;
  int pair = pairFor(foreground, backgroundOf(attribute), palette.depth);
  // A terminal short of pairs keeps the foreground on the black background.
  if (pair >= palette.pairs) pair = pairFor(foreground, 0, palette.depth);
  style.pair = static_cast<short>(pair);
  return style;
}

int pairCount(ColourDepth depth) {
  if (depth == ColourDepth::none) return 0;
  return 8 * foregroundsPerBackground(depth);
}

PairColours coloursOfPair(int pair, ColourDepth depth) {
  const int perBackground = foregroundsPerBackground(depth);
  const int index = pair - 1;
  return PairColours{ansiColourOf(index % perBackground), ansiColourOf(index / perBackground)};
}

std::string sgrOf(std::uint8_t attribute, ColourDepth depth) {
  const int foreground = foregroundOf(attribute);
  std::string sgr = "\x1b[0";
  if (depth != ColourDepth::none) {
    const int ansiForeground = ansiColourOf(foreground);
    const bool bright = depth == ColourDepth::sixteen && ansiForeground >= 8;
    sgr += ';' + std::to_string((bright ? 90 : 30) + (ansiForeground & 7));
    sgr += ';' + std::to_string(40 + ansiColourOf(backgroundOf(attribute)));
  }
  if (depth != ColourDepth::sixteen && foreground >= 8) sgr += ";1";
  if (blinks(attribute)) sgr += ";5";
  return sgr + 'm';
}

}  // namespace brimmel
