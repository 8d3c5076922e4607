/*
 * Draws the text screen into a buffer of 32-bit pixels, either whole or only where two pictures
 * differ. Both ways reduce a cell to a CellLook and hand it to drawCell. The partial way compares
 * a cell's look in the old and the new picture, so the buffer must already show the old picture in
 * its old phases, drawn with the same font and palette. Rows and columns count from 1, pixels from
 * 0.
 */
#include "host/pc/text_mode_picture.h"

#include <algorithm>
#include <cassert>

namespace brimmel {
namespace {

// The display repeats a glyph's eighth column into the ninth only for these,
// so that horizontal lines join from cell to cell.
constexpr bool repeatsEighthColumn(std::uint8_t code) {
  return code >= 192 && code <= 223;
}

// Pixel rows of a cell that the cursor covers, first and past-the-last.
struct CursorRows {
  int first = 0;
  int end = 0;
  bool operator==(const CursorRows&) const = default;
};

// A hidden cursor gets the empty range 0 to 0, which no pixel row falls into, so drawCell needs no
// separate case for it.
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

// All that decides the pixels of one cell.
struct CellLook {
  Cell cell;
  bool glyphShown = true;
  CursorRows cursor;
  bool operator==(const CellLook&) const = default;
};

CellLook lookOf(const ScreenImage& image, BlinkPhases phases, int row, int column) {
  // The past-the-end column shows the cursor on the last cell of its row.
  const int cursorColumn = std::min(image.cursorColumn, kScreenColumns);
  // A cursor in its dark phase leaves the same look as no cursor at all, so the comparison of
  // looks finds nothing to redraw there.
  const bool cursorHere = phases.cursorShown && row == image.cursorRow && column == cursorColumn;
  const Cell& cell = image.at(row, column);
  return {cell, !blinks(cell.attribute) || phases.cellsShowForeground,
          cursorHere ? cursorRowsOf(image.cursorShape) : CursorRows{}};
}

void drawCell(const CellLook& look, const GlyphFont& font, const PixelPalette& palette,
              std::span<std::uint32_t> pixels, int row, int column) {
  // Row 2, column 3 starts at 1 * 16 * 720 + 2 * 9 = 11538.
  std::uint32_t* topLeft =
      pixels.data() + (row - 1) * kCellHeight * kPictureWidth + (column - 1) * kCellWidth;
  const std::uint32_t foreground = palette[foregroundOf(look.cell.attribute)];
  const std::uint32_t background = palette[backgroundOf(look.cell.attribute)];
  const auto& glyph = font.glyphs[look.cell.code];
  for (int y = 0; y < kCellHeight; ++y) {
    std::uint32_t* out = topLeft + y * kPictureWidth;
    // The cursor is solid foreground across all nine columns and hides the glyph beneath it, even
    // while a blinking glyph is off.
    if (y >= look.cursor.first && y < look.cursor.end) {
      std::fill_n(out, kCellWidth, foreground);
      continue;
    }
    // Nine bits, the leftmost in bit 8.
    unsigned bits = 0;
    if (look.glyphShown) {
      // A glyph row of 0x81 becomes 0x102, lighting columns 0 and 7; a repeated eighth column
      // makes it 0x103 and lights column 8 too.
      bits = static_cast<unsigned>(glyph[y]) << 1;
      if (repeatsEighthColumn(look.cell.code)) bits |= glyph[y] & 1u;
    }
    for (int x = 0; x < kCellWidth; ++x) {
      out[x] = (bits & (0x100u >> x)) != 0 ? foreground : background;
    }
  }
}

}  // namespace

void composePicture(const ScreenImage& image, const GlyphFont& font, BlinkPhases phases,
                    std::span<std::uint32_t> pixels, const PixelPalette& palette) {
  assert(pixels.size() == std::size_t{kPictureWidth} * kPictureHeight);
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      drawCell(lookOf(image, phases, row, column), font, palette, pixels, row, column);
    }
  }
}

std::vector<std::uint32_t> composePicture(const ScreenImage& image, const GlyphFont& font,
                                          BlinkPhases phases) {
  std::vector<std::uint32_t> pixels(std::size_t{kPictureWidth} * kPictureHeight);
  composePicture(image, font, phases, pixels);
  return pixels;
}

ChangedRows composeChangedCells(const ScreenImage& before, BlinkPhases beforePhases,
                                const ScreenImage& image, BlinkPhases phases, const GlyphFont& font,
                                std::span<std::uint32_t> pixels, const PixelPalette& palette) {
  assert(pixels.size() == std::size_t{kPictureWidth} * kPictureHeight);
  const bool blinkFlipped = beforePhases.cellsShowForeground != phases.cellsShowForeground;
  ChangedRows changed;
  for (int row = 1; row <= kScreenRows; ++row) {
    // Most rows stay as they were: same cells, no cursor and no blink
    // turning over in them.
    const auto cellsOf = [row](const ScreenImage& i) {
      return std::span(i.cells).subspan(std::size_t{kScreenColumns} * (row - 1), kScreenColumns);
    };
    // The iterator forms, not the ranges ones, which emscripten's library lacks.
    const auto beforeCells = cellsOf(before);
    const auto cells = cellsOf(image);
    const bool sameCells = std::equal(beforeCells.begin(), beforeCells.end(), cells.begin());
    // Both pictures count: the cursor's old row must lose it and its new row gain it. The phases
    // are left to the comparison of looks below.
    const bool cursorHere =
        (before.cursorRow == row && before.cursorShape != CursorShape::hidden) ||
        (image.cursorRow == row && image.cursorShape != CursorShape::hidden);
    // Looking at the new cells is enough, since a row whose blinking cells differ from before
    // already fails sameCells.
    const bool blinkHere =
        blinkFlipped && std::any_of(cells.begin(), cells.end(),
                                    [](const Cell& cell) { return blinks(cell.attribute); });
    if (sameCells && !cursorHere && !blinkHere) continue;
    for (int column = 1; column <= kScreenColumns; ++column) {
      const CellLook look = lookOf(image, phases, row, column);
      if (look == lookOf(before, beforePhases, row, column)) continue;
      drawCell(look, font, palette, pixels, row, column);
      // Bit 0 stands for row 1.
      changed.set(static_cast<std::size_t>(row - 1));
    }
  }
  return changed;
}

// Where this is false, every phase gives the same pixels.
bool blinkMatters(const ScreenImage& image) {
  return image.cursorShape != CursorShape::hidden ||
         std::any_of(image.cells.begin(), image.cells.end(),
                     [](const Cell& cell) { return blinks(cell.attribute); });
}

}  // namespace brimmel
