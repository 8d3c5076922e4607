#pragma once

#include <bitset>
#include <cstdint>
#include <span>
#include <vector>

#include "host/display.h"
#include "host/pc/glyph_font.h"
#include "host/pc/vga_palette.h"

namespace brimmel {

// The text mode's geometry: 80 by 25 cells of 9 by 16 pixels.
inline constexpr int kCellWidth = 9;
inline constexpr int kCellHeight = 16;
inline constexpr int kPictureWidth = kScreenColumns * kCellWidth;  // 720
inline constexpr int kPictureHeight = kScreenRows * kCellHeight;   // 400

// Which half of their cycles the blinking cells and the cursor are in.
struct BlinkPhases {
  bool cellsShowForeground = true;  // blinking cells show their glyph
  bool cursorShown = true;          // a cursor that is not hidden is drawn
  bool operator==(const BlinkPhases&) const = default;
};

// Draws `image` as the PC's text mode shows it into `pixels` (kPictureWidth
// by kPictureHeight, row-major, 0xRRGGBB): each cell's glyph from `font` in
// its foreground colour on its background, the ninth pixel column repeating
// the eighth for the line-drawing codes 192 to 223 and background otherwise;
// a blinking cell as background alone in the off phase; the cursor in the
// cell's foreground colour, as its rows 14 and 15 (underline) or 8 to 15
// (half block). Each colour's pixel value comes from `palette`.
void composePicture(const ScreenImage& image, const GlyphFont& font, BlinkPhases phases,
                    std::span<std::uint32_t> pixels, const PixelPalette& palette = kVgaPalette);

// The same into a new buffer.
std::vector<std::uint32_t> composePicture(const ScreenImage& image, const GlyphFont& font,
                                          BlinkPhases phases);

// The text rows (0 for row 1) that a redraw touched.
using ChangedRows = std::bitset<kScreenRows>;

// Redraws in `pixels`, which show `before` in `beforePhases`, only the cells
// that look different in `image` under `phases` (their cell, their blink
// phase, the cursor on them), and says in which rows they were.
ChangedRows composeChangedCells(const ScreenImage& before, BlinkPhases beforePhases,
                                const ScreenImage& image, BlinkPhases phases, const GlyphFont& font,
                                std::span<std::uint32_t> pixels,
                                const PixelPalette& palette = kVgaPalette);

// Whether the picture of `image` depends on the blink phases at all.
bool blinkMatters(const ScreenImage& image);

}  // namespace brimmel
