/*
 * Maps PC text attributes to what a terminal can draw, either as a curses pair with bold and blink
 * or as an SGR string. Pairs are numbered in blocks, one block for each background; pairFor builds
 * that numbering and coloursOfPair undoes it, so the two must change together. Depths without
 * bright colours have 8 foregrounds in a block instead of 16 and show the upper half in bold.
 */
#include "host/terminal/terminal_colours.h"

#include "host/display.h"
#include "host/pc/vga_palette.h"

namespace brimmel {
namespace {

bool hasBrightColours(ColourDepth depth) {
  return depth == ColourDepth::sixteen || depth == ColourDepth::exact;
}

int foregroundsPerBackground(ColourDepth depth) {
  return hasBrightColours(depth) ? 16 : 8;
}

std::string rgbSgr(int selector, int pcColour) {
  const std::uint32_t rgb = kVgaPalette[static_cast<std::size_t>(pcColour)];
  return ';' + std::to_string(selector) + ";2;" + std::to_string(rgb >> 16) + ';' +
         std::to_string((rgb >> 8) & 0xFF) + ';' + std::to_string(rgb & 0xFF);
}

int pairFor(int foreground, int background, ColourDepth depth) {
  const int perBackground = foregroundsPerBackground(depth);
  // Numbering starts at 1, as curses keeps pair 0 for its default colours. Foreground 14 on
  // background 1 gives 1 + 16 + 14 = 31 with 16 foregrounds; with 8, 14 folds to 6 and gives 1 + 8
  // + 6 = 15.
  return 1 + background * perBackground + foreground % perBackground;
}

}  // namespace

CellStyle styleOf(std::uint8_t attribute, const Palette& palette) {
  const int foreground = foregroundOf(attribute);
  CellStyle style;
  style.blink = blinks(attribute);
  // Without the bright colours, bold stands for the bright half.
  style.bold = !hasBrightColours(palette.depth) && foreground >= 8;
  // Without colours the pair stays 0, but bold and blink still apply.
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

int directColourOf(int pcColour) {
  constexpr int kLowestDirectBlack = 0x010101;
  const auto rgb = static_cast<int>(kVgaPalette[static_cast<std::size_t>(pcColour)]);
  return rgb == 0 ? kLowestDirectBlack : rgb;
}

PairColours coloursOfPair(int pair, ColourDepth depth) {
  const int perBackground = foregroundsPerBackground(depth);
  const int index = pair - 1;
  const int foreground = index % perBackground;
  const int background = index / perBackground;
  if (depth == ColourDepth::exact) {
    return PairColours{directColourOf(foreground), directColourOf(background)};
  }
  return PairColours{ansiColourOf(foreground), ansiColourOf(background)};
}

std::string sgrOf(std::uint8_t attribute, ColourDepth depth) {
  const int foreground = foregroundOf(attribute);
  // The leading 0 resets first, so no bold or blink carries over from the attribute before.
  std::string sgr = "\x1b[0";
  if (depth == ColourDepth::exact) {
    sgr += rgbSgr(38, foreground) + rgbSgr(48, backgroundOf(attribute));
  } else if (depth != ColourDepth::none) {
    const int ansiForeground = ansiColourOf(foreground);
    const bool bright = depth == ColourDepth::sixteen && ansiForeground >= 8;
    // PC colour 12 is ANSI 9: that gives 91 with sixteen colours, and 31 with bold added below
    // with eight.
    sgr += ';' + std::to_string((bright ? 90 : 30) + (ansiForeground & 7));
    sgr += ';' + std::to_string(40 + ansiColourOf(backgroundOf(attribute)));
  }
  if (!hasBrightColours(depth) && foreground >= 8) sgr += ";1";
  if (blinks(attribute)) sgr += ";5";
  return sgr + 'm';
}

}  // namespace brimmel
