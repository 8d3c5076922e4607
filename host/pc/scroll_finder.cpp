#include "host/pc/scroll_finder.h"

#include <cassert>
#include <functional>
#include <numeric>

namespace brimmel {
namespace {

// About what a terminal is sent to reach a row that differs, and what the
// scroll itself costs there: the scrolling region set and put back, the
// cursor moved, the scroll, the colours reset.
constexpr int kRowCost = 8;
constexpr int kScrollCost = 40;

using Row = std::span<const Cell, kScreenColumns>;

Row rowOf(const ScreenImage& image, int row) {
  return Row(&image.at(row, 1), kScreenColumns);
}

Row blankRow() {
  static const ScreenImage blank{};
  return rowOf(blank, 1);
}

int costOfPainting(Row shown, Row wanted) {
  const auto differing = std::inner_product(shown.begin(), shown.end(), wanted.begin(), 0,
                                            std::plus<>(), std::not_equal_to<>());
  return differing == 0 ? 0 : kRowCost + differing;
}

struct Reckoning {
  int cost = 0;
  // Rows with something on them that the shift brings to their place.
  int rowsFound = 0;
  // Every row moved up from the shown picture lands on what it should show:
  // what is left to paint is the rows scrolled in.
  bool movedRowsInPlace = true;
};

// What the rows cost to paint once the terminal's rows have moved up by
// `shift` (0: not moved).
Reckoning afterScroll(const ScreenImage& shown, const ScreenImage& next, int shift) {
  Reckoning reckoning{.cost = shift == 0 ? 0 : kScrollCost};
  for (int row = 1; row <= kScrolledRows; ++row) {
    const int from = row + shift;
    const Row moved = from <= kScrolledRows ? rowOf(shown, from) : blankRow();
    const Row wanted = rowOf(next, row);
    const int cost = costOfPainting(moved, wanted);
    reckoning.cost += cost;
    if (from <= kScrolledRows && cost != 0) reckoning.movedRowsInPlace = false;
    if (cost == 0 && costOfPainting(blankRow(), wanted) != 0 &&
        costOfPainting(rowOf(shown, row), wanted) != 0) {
      ++reckoning.rowsFound;
    }
  }
  return reckoning;
}

}  // namespace

int rowsToScrollUp(const ScreenImage& shown, const ScreenImage& next) {
  int best = 0;
  int bestCost = afterScroll(shown, next, 0).cost;
  // A scroll cannot pay where painting costs less than the scroll alone.
  for (int shift = 1; shift < kScrolledRows && bestCost > kScrollCost; ++shift) {
    const Reckoning reckoning = afterScroll(shown, next, shift);
    // Only rows that moved are scrolled, never a picture wiped by scrolling.
    if (reckoning.rowsFound > 0 && reckoning.cost < bestCost) {
      best = shift;
      bestCost = reckoning.cost;
      // A longer shift scrolls in these rows and more, each costing what it
      // costs here, so none can cost less: the search ends (a screen that
      // scrolls a line at a time ends it at the first shift).
      if (reckoning.movedRowsInPlace) break;
    }
  }
  return best;
}

ChangedRows scrollRowsUp(ScreenImage& image, BlinkPhases phases, const GlyphFont& font,
                         std::span<std::uint32_t> pixels, int rows, const PixelPalette& palette) {
  assert(rows > 0 && rows < kScrolledRows);
  ScreenImage withoutCursor = image;
  withoutCursor.cursorShape = CursorShape::hidden;
  const ChangedRows erased =
      composeChangedCells(image, phases, withoutCursor, phases, font, pixels, palette);
  image = withoutCursor;
  moveRowsUp(image.cells.data(), kScreenColumns, rows);
  moveRowsUp(pixels.data(), std::size_t{kPictureWidth} * kCellHeight, rows);
  return erased;
}

}  // namespace brimmel
