#pragma once

#include "host/display.h"

namespace brimmel {

// The rows the terminal scrolls as a block: the print area, rows 1 to 24.
inline constexpr int kScrolledRows = kScreenRows - 1;

// How many rows the picture's rows 1 to 24 have moved up from `shown` to
// `next`, where scrolling the terminal's rows 1 to 24 by that much and then
// painting what still differs sends fewer bytes than painting the
// difference as it stands; 0 where no scroll pays. The rows scrolled in at
// the bottom count as blank. The cost is reckoned in the bytes curses would
// send: a few to reach each row that differs, about one for each cell.
int rowsToScrollUp(const ScreenImage& shown, const ScreenImage& next);

}  // namespace brimmel
