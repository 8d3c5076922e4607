#include "host/pc/text_mode_picture.h"

#include <algorithm>
#include <cassert>

#include "host/pc/vga_palette.h"

namespace brimmel {
namespace {

// The display repeats a glyph's eighth column into the ninth only for these,
// so that horizontal lines join from cell to cell.
constexpr bool repeatsEighthColumn(std::uint8_t code) {
  return code >= 192 && code <= 223;
}

// Pixel rows of a cell that the cursor covers, first and past-the-last.
struct CursorRows {
  int first;
  int end;
};

constexpr CursorRows cursorRowsOf(CursorShape shape) {
  switch (shape) {
    case CursorShape::underline:
      return {14, 16};
    case CursorShape::halfBlock:
      return {8, 16};
    case CursorShape::hidden:
      break;
  }
  return {0, 0};
}

void drawCell(const Cell& cell, const GlyphFont& font, BlinkPhases phases, CursorRows cursor,
              std::uint32_t* topLeft) {
  const std::uint32_t foreground = kVgaPalette[foregroundOf(cell.attribute)];
  const std::uint32_t background = kVgaPalette[backgroundOf(cell.attribute)];
  const bool glyphShown = !blinks(cell.attribute) || phases.cellsShowForeground;
  const auto& glyph = font.glyphs[cell.code];
  for (int y = 0; y < kCellHeight; ++y) {
    std::uint32_t* out = topLeft + y * kPictureWidth;
    if (y >= cursor.first && y < cursor.end) {
      std::fill_n(out, kCellWidth, foreground);
      continue;
    }
    // Nine bits, the leftmost in bit 8.
    unsigned bits = 0;
    if (glyphShown) {
      bits = static_cast<unsigned>(glyph[y]) << 1;
      if (repeatsEighthColumn(cell.code)) bits |= glyph[y] & 1u;
    }
    for (int x = 0; x < kCellWidth; ++x) {
      out[x] = (bits & (0x100u >> x)) != 0 ? foreground : background;
    }
  }
}

}  // namespace

void composePicture(const ScreenImage& image, const GlyphFont& font, BlinkPhases phases,
                    std::span<std::uint32_t> pixels) {
  assert(pixels.size() == std::size_t{kPictureWidth} * kPictureHeight);
  // The past-the-end column shows the cursor on the last cell of its row.
  const int cursorColumn = std::min(image.cursorColumn, kScreenColumns);
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const bool cursorHere =
          phases.cursorShown && row == image.cursorRow && column == cursorColumn;
      const CursorRows cursor = cursorHere ? cursorRowsOf(image.cursorShape) : CursorRows{0, 0};
      std::uint32_t* topLeft =
          pixels.data() + (row - 1) * kCellHeight * kPictureWidth + (column - 1) * kCellWidth;
      drawCell(image.at(row, column), font, phases, cursor, topLeft);
    }
  }
}

std::vector<std::uint32_t> composePicture(const ScreenImage& image, const GlyphFont& font,
                                          BlinkPhases phases) {
  std::vector<std::uint32_t> pixels(std::size_t{kPictureWidth} * kPictureHeight);
  composePicture(image, font, phases, pixels);
  return pixels;
}

bool blinkMatters(const ScreenImage& image) {
  return image.cursorShape != CursorShape::hidden ||
         std::any_of(image.cells.begin(), image.cells.end(),
                     [](const Cell& cell) { return blinks(cell.attribute); });
}

}  // namespace brimmel
