#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "host/display.h"
#include "host/pc/glyph_font.h"
#include "host/pc/text_mode_picture.h"

namespace brimmel {

// The rows that scroll as a block: the print area, rows 1 to 24.
inline constexpr int kScrolledRows = kScreenRows - 1;

// How many rows the picture's rows 1 to 24 have moved up from `shown` to
// `next`, where moving the shown rows 1 to 24 up by that much and then
// painting what still differs costs less than painting the difference as it
// stands; 0 where no scroll pays. The rows scrolled in at the bottom count
// as blank. The cost is reckoned as a terminal's bytes: a few to reach each
// row that differs and about one for each cell. A canvas, which redraws
// whole rows, gains wherever a terminal does, since a scroll pays only when
// it brings rows to their places.
int rowsToScrollUp(const ScreenImage& shown, const ScreenImage& next);

// Moves rows 1 to 24 of `image`, and of `pixels`, which show it in `phases`,
// up by `rows`, as a scrolling screen moves them: the rows left at the bottom
// keep what they had, so cells and pixels still match, and composeChangedCells
// to the next picture finishes the scroll. The cursor is taken off first, or
// its moved copy and the one left behind would stand in two places; returns
// the rows that taking it off redrew, before the move.
// Moves text rows 1 to 24 of the items at `items`, `perRow` to a text row, up by
// `rows`. Row by row, each a memcpy: the rows never overlap, and a large
// memcpy is fast everywhere, where WebAssembly's memmove is a plain loop.
template <typename Item>
void moveRowsUp(Item* items, std::size_t perRow, int rows) {
  for (int row = 1; row + rows <= kScrolledRows; ++row) {
    std::memcpy(items + perRow * static_cast<std::size_t>(row - 1),
                items + perRow * static_cast<std::size_t>(row - 1 + rows), perRow * sizeof(Item));
  }
}

ChangedRows scrollRowsUp(ScreenImage& image, BlinkPhases phases, const GlyphFont& font,
                         std::span<std::uint32_t> pixels, int rows,
                         const PixelPalette& palette = kVgaPalette);

}  // namespace brimmel
