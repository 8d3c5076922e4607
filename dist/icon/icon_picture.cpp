/*
 * Scales font glyphs into a square icon by a whole factor. It measures the box of inked font
 * pixels, derives the factor from that box and the room inside the margin, then paints each inked
 * pixel as a block. Measuring and painting share one ink test and one list of cells, so they must
 * be given the same cells.
 */
#include "dist/icon/icon_picture.h"

#include <algorithm>
#include <span>

#include "host/pc/vga_palette.h"

namespace brimmel {

namespace {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphRows = 16;

struct Cell {
  unsigned char code;
  int colour;
};

// The hero stays first, since the fallback for a pair that does not fit keeps only the first cell.
constexpr Cell kPair[] = {{kHeroCode, kIconHero}, {kGemCode, kIconGem}};

// The font pixels the cells ink, side by side: the box around them.
struct Inked {
  int left = kGlyphWidth * 2;
  int right = -1;  // past the last column
  int top = kGlyphRows;
  int bottom = -1;  // past the last row
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

bool inks(const GlyphFont& font, std::span<const Cell> cells, int x, int y) {
  const Cell& cell = cells[x / kGlyphWidth];
  // The high bit is the leftmost pixel: x = 9 reads bit 6 of the second cell.
  return (font.glyphs[cell.code][y] >> (7 - x % kGlyphWidth)) & 1;
}

Inked inkedBox(const GlyphFont& font, std::span<const Cell> cells) {
  Inked box;
  for (int y = 0; y < kGlyphRows; ++y) {
    for (int x = 0; x < kGlyphWidth * static_cast<int>(cells.size()); ++x) {
      if (!inks(font, cells, x, y)) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x + 1);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y + 1);
    }
  }
  return box;
}

// The largest whole factor at which `box` fits into `room` pixels a side; 0
// where it does not fit at all.
int factorFor(const Inked& box, int room) {
  // Without ink the box keeps its starting values, a width of -17 for the pair; returning here
  // also avoids dividing by zero.
  if (box.width() <= 0) return 0;
  return std::min(room / box.width(), room / box.height());
}

}  // namespace

std::vector<std::uint32_t> iconPicture(const GlyphFont& font, int side) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side) * side, kIconTransparent);
  const int room = side - 2 * std::max(1, side / 32);
  std::span<const Cell> cells(kPair);
  Inked box = inkedBox(font, cells);
  int factor = factorFor(box, room);
  if (factor == 0) {
    cells = cells.first(1);
    box = inkedBox(font, cells);
    factor = factorFor(box, room);
  }
  if (factor == 0) return pixels;
  // The box's size, not the cells', is centred; an odd leftover pixel goes to the right or bottom.
  const int left = (side - box.width() * factor) / 2;
  const int top = (side - box.height() * factor) / 2;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      if (!inks(font, cells, x, y)) continue;
      const std::uint32_t colour = kIconOpaque | kVgaPalette[cells[x / kGlyphWidth].colour];
      for (int dy = 0; dy < factor; ++dy) {
        const auto begin = pixels.begin() + (top + (y - box.top) * factor + dy) * side + left +
                           (x - box.left) * factor;
        std::fill(begin, begin + factor, colour);
      }
    }
  }
  return pixels;
}

}  // namespace brimmel
