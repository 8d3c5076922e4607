#include "dist/icon/icon_picture.h"

#include <algorithm>
#include <array>

#include "host/pc/vga_palette.h"

namespace brimmel {

namespace {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphRows = 16;

struct Cell {
  unsigned char code;
  int colour;
};

constexpr std::array<Cell, 2> kCells = {{{kHeroCode, kIconHero}, {kGemCode, kIconGem}}};

// How far the glyph rows move down so that the rows either glyph inks sit in
// the middle of the picture.
int rowOffset(const GlyphFont& font) {
  int first = kGlyphRows;
  int last = -1;
  for (const Cell& cell : kCells) {
    const auto& rows = font.glyphs[cell.code];
    for (int row = 0; row < kGlyphRows; ++row) {
      if (rows[row] == 0) continue;
      first = std::min(first, row);
      last = std::max(last, row);
    }
  }
  if (last < 0) return 0;
  return (kIconCells - (last - first + 1)) / 2 - first;
}

}  // namespace

std::vector<std::uint32_t> iconPicture(const GlyphFont& font, int scale) {
  const int side = kIconCells * scale;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side) * side,
                                    kVgaPalette[kIconBackground]);
  const int offset = rowOffset(font);
  for (int y = 0; y < kIconCells; ++y) {
    const int row = y - offset;
    if (row < 0 || row >= kGlyphRows) continue;
    for (int x = 0; x < kIconCells; ++x) {
      const Cell& cell = kCells[x / kGlyphWidth];
      const bool inked = (font.glyphs[cell.code][row] >> (7 - x % kGlyphWidth)) & 1;
      if (!inked) continue;
      for (int dy = 0; dy < scale; ++dy) {
        const auto begin = pixels.begin() + (y * scale + dy) * side + x * scale;
        std::fill(begin, begin + scale, kVgaPalette[cell.colour]);
      }
    }
  }
  return pixels;
}

}  // namespace brimmel
