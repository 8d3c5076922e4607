#include "host/terminal/scroll_finder.h"

#include <functional>
#include <numeric>
#include <span>

namespace brimmel {
namespace {

// About what curses sends to reach a row that differs, and what the scroll
// itself costs: the scrolling region set and put back, the cursor moved, the
// scroll, the colours reset.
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

// What the rows cost to paint once the terminal's rows have moved up by
// `shift` (0: not moved).
int costAfterScroll(const ScreenImage& shown, const ScreenImage& next, int shift) {
  int cost = shift == 0 ? 0 : kScrollCost;
  for (int row = 1; row <= kScrolledRows; ++row) {
    const int from = row + shift;
    cost +=
        costOfPainting(from <= kScrolledRows ? rowOf(shown, from) : blankRow(), rowOf(next, row));
  }
  return cost;
}

}  // namespace

int rowsToScrollUp(const ScreenImage& shown, const ScreenImage& next) {
  const int unscrolled = costAfterScroll(shown, next, 0);
  int best = 0;
  int bestCost = unscrolled;
  // A scroll cannot pay where painting costs less than the scroll alone.
  for (int shift = 1; shift < kScrolledRows && bestCost > kScrollCost; ++shift) {
    const int cost = costAfterScroll(shown, next, shift);
    if (cost < bestCost) {
      best = shift;
      bestCost = cost;
    }
  }
  return best;
}

}  // namespace brimmel
