#include "host/terminal/screen_painter.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "host/pc/cp437.h"
#include "host/pc/scroll_finder.h"
#include "host/terminal/cursor_style.h"

namespace brimmel {
namespace {

// curs_set's visibilities.
constexpr int kInvisible = 0;
constexpr int kNormal = 1;
constexpr int kVeryVisible = 2;

// Rows past the terminal's last are out of view.
int rowsInView() {
  return std::min(LINES, kScreenRows);
}

// Straight to the terminal, between curses' own flushed writes.
void writeNow(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

// A string capability of the terminal, or null where it has none.
const char* capabilityOrNull(const char* name) {
  const char* value = tigetstr(name);
  return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

// What tputs and vid_puts hand out, gathered here, as their callback takes
// nothing else: their output goes through stdio and curses' frames do not,
// so it is written and flushed at once to keep the two in order.
std::string gathered;
int gather(int byte) {
  gathered += static_cast<char>(byte);
  return byte;
}

}  // namespace

ScreenPainter::ScreenPainter(TerminalSession& session)
    : session_(session), palette_(session.palette()) {
  const char* sequence = tigetstr("Ss");
  if (sequence != nullptr && sequence != reinterpret_cast<const char*>(-1)) {
    shapeSequence_ = sequence;
  }
  setRegion_ = capabilityOrNull("csr");
  scrollLinesUp_ = capabilityOrNull("indn");
  scrollLineUp_ = capabilityOrNull("ind");
}

bool ScreenPainter::terminalTooSmall() {
  return LINES < kNeededRows || COLS < kScreenColumns;
}

void ScreenPainter::paint(const ScreenImage& image) {
  writeNow(kBeginSynchronizedFrame);
  if (terminalTooSmall()) {
    paintSizeMessage();
  } else {
    if (!onTerminal_) {
      erase();
    } else {
      scrollIfItPays(image);
    }
    paintCells(image);
    placeCursor(image);
  }
  writeNow(kEndSynchronizedFrame);
}

void ScreenPainter::scrollIfItPays(const ScreenImage& image) {
  if (scrollLinesUp_ == nullptr && scrollLineUp_ == nullptr) return;
  ScreenImage& shown = *onTerminal_;
  const auto rowStart = [&shown](int row) {
    return shown.cells.begin() + (row - 1) * kScreenColumns;
  };
  // Where the rows below the print area are blank, the whole terminal
  // scrolls, which needs no scrolling region; the blank row 25 moves up into
  // the print area and a blank row comes in below it.
  const bool belowBlank =
      rowsInView() == kScrolledRows || std::all_of(rowStart(kScreenRows), rowStart(kScreenRows + 1),
                                                   [](const Cell& cell) { return cell == Cell{}; });
  if (!belowBlank && setRegion_ == nullptr) return;
  const int rows = rowsToScrollUp(shown, image);
  if (rows == 0) return;
  const int bottom = belowBlank ? LINES - 1 : kScrolledRows - 1;
  scrollTerminal(bottom, rows);
  // The curses screen moves with the terminal, and so does what the painter
  // knows of it; the rows scrolled in are blank.
  for (WINDOW* window : {stdscr, curscr}) {
    scrollok(window, TRUE);
    wsetscrreg(window, 0, bottom);
    wscrl(window, rows);
    // Off again at once: a character in the last cell of the region must not
    // scroll it.
    scrollok(window, FALSE);
  }
  std::copy(rowStart(1 + rows), rowStart(kScrolledRows + 1), rowStart(1));
  std::fill(rowStart(kScrolledRows + 1 - rows), rowStart(kScrolledRows + 1), Cell{});
}

void ScreenPainter::scrollTerminal(int bottom, int rows) {
  // The rows scrolled in are blank in the colours in force where the
  // terminal erases with them, and in its own colours where not: curses
  // keeps the same blank on its copy of the terminal.
  cchar_t blank;
  setcchar(&blank, L" ", A_NORMAL, 0, nullptr);
  short pair = 0;
  if (tigetflag("bce") > 0) {
    wgetbkgrnd(stdscr, &blank);
    wchar_t text[CCHARW_MAX + 1];
    attr_t attributes = A_NORMAL;
    getcchar(&blank, text, &attributes, &pair, nullptr);
  }
  wbkgrndset(curscr, &blank);
  const bool wholeScreen = bottom == LINES - 1;
  gathered.clear();
  vid_puts(A_NORMAL, pair, nullptr, gather);
  if (!wholeScreen) tputs(tiparm(setRegion_, 0, bottom), 1, gather);
  writeNow(gathered.c_str());
  // Setting the region leaves the cursor where curses cannot know: it moves
  // by absolute address, and curses keeps where it went.
  mvcur(-1, -1, bottom, 0);
  std::fflush(stdout);
  gathered.clear();
  if (scrollLinesUp_ != nullptr) {
    tputs(tiparm(scrollLinesUp_, rows), 1, gather);
  } else {
    for (int row = 0; row < rows; ++row)
      tputs(scrollLineUp_, 1, gather);
  }
  if (!wholeScreen) tputs(tiparm(setRegion_, 0, LINES - 1), 1, gather);
  writeNow(gathered.c_str());
  if (!wholeScreen) {
    mvcur(-1, -1, bottom, 0);
    std::fflush(stdout);
  }
}

void ScreenPainter::paintCells(const ScreenImage& image) {
  for (int row = 1; row <= rowsInView(); ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = image.at(row, column);
      if (!onTerminal_ || onTerminal_->at(row, column) != cell) paintCell(row, column, cell);
    }
  }
  onTerminal_ = image;
}

void ScreenPainter::paintCell(int row, int column, const Cell& cell) {
  const CellStyle style = styleOf(cell.attribute, palette_);
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.blink) attributes |= A_BLINK;
  const wchar_t text[2] = {static_cast<wchar_t>(unicodeOfCp437(cell.code)), L'\0'};
  cchar_t character;
  setcchar(&character, text, attributes, style.pair, nullptr);
  // The bottom-right cell reports an error (the cursor cannot move past it)
  // but is drawn all the same.
  mvadd_wch(row - 1, column - 1, &character);
}

void ScreenPainter::paintSizeMessage() {
  setCursorShape(CursorShape::hidden);
  erase();
  const std::string message = "brimmel needs a terminal of at least " +
                              std::to_string(kScreenColumns) + " columns by " +
                              std::to_string(kNeededRows) + " rows; this one has " +
                              std::to_string(COLS) + " by " + std::to_string(LINES) + ".";
  // Word-wrapped to the width there is; what does not fit is left out.
  int row = 0;
  std::size_t start = 0;
  while (start < message.size() && row < LINES) {
    std::size_t end = std::min(message.size(), start + static_cast<std::size_t>(COLS));
    if (end < message.size()) {
      const std::size_t space = message.rfind(' ', end);
      if (space != std::string::npos && space > start) end = space;
    }
    mvaddnstr(row++, 0, message.c_str() + start, static_cast<int>(end - start));
    start = end;
    while (start < message.size() && message[start] == ' ')
      ++start;
  }
  refresh();
  onTerminal_.reset();
}

void ScreenPainter::placeCursor(const ScreenImage& image) {
  if (image.cursorShape == CursorShape::hidden || image.cursorRow > rowsInView()) {
    // Hidden before the frame goes out, so it never shows where the frame
    // is being written.
    setCursorShape(CursorShape::hidden);
    refresh();
    return;
  }
  // Past the end of a row the cursor waits on the row's last cell.
  move(image.cursorRow - 1, std::min(image.cursorColumn, kScreenColumns) - 1);
  refresh();
  setCursorShape(image.cursorShape);
}

void ScreenPainter::setCursorShape(CursorShape shape) {
  if (shape == cursorShape_) return;
  cursorShape_ = shape;
  if (shape == CursorShape::hidden) {
    curs_set(kInvisible);
    return;
  }
  curs_set(kNormal);  // writes at once, as the frame before it did
  if (shapeSequence_ != nullptr) {
    session_.cursorShapeChanged();
    writeNow(tiparm(shapeSequence_, cursorStyleOf(shape)));
  } else if (shape == CursorShape::halfBlock) {
    // Without shapes, the insert mode's cursor is at least the more visible one.
    curs_set(kVeryVisible);
  }
}

}  // namespace brimmel
