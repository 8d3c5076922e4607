#include "host/export/terminal_frames.h"

#include <algorithm>

#include "host/pc/cp437.h"
#include "host/terminal/cursor_style.h"

namespace brimmel {
namespace {

constexpr const char* kHideCursor = "\x1b[?25l";
constexpr const char* kShowCursor = "\x1b[?25h";

// Unchanged cells up to this many between two changed ones are sent again
// rather than moved over: a move costs about as much.
constexpr int kLongestGapRewritten = 6;

void appendMove(std::string& text, int row, int column) {
  text += "\x1b[" + std::to_string(row) + ';' + std::to_string(column) + 'H';
}

}  // namespace

std::string TerminalFrames::next(const ScreenImage& image) {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row)
    appendCells(text, image, row);
  appendCursor(text, image);
  shown_ = image;
  return text;
}

void TerminalFrames::appendCells(std::string& text, const ScreenImage& image, int row) {
  const auto changed = [&](int column) {
    return !shown_ || shown_->at(row, column) != image.at(row, column);
  };
  int column = 1;
  while (column <= kScreenColumns) {
    if (!changed(column)) {
      ++column;
      continue;
    }
    // A run of changed cells, through short gaps of unchanged ones.
    int end = column + 1;
    for (int gap = 0; end <= kScreenColumns && gap <= kLongestGapRewritten; ++end) {
      gap = changed(end) ? 0 : gap + 1;
    }
    while (!changed(end - 1))
      --end;
    appendMove(text, row, column);
    for (; column < end; ++column) {
      const Cell& cell = image.at(row, column);
      if (cell.attribute != attribute_) {
        attribute_ = cell.attribute;
        text += sgrOf(cell.attribute, depth_);
      }
      appendUtf8(text, unicodeOfCp437(cell.code));
    }
  }
}

void TerminalFrames::appendCursor(std::string& text, const ScreenImage& image) {
  const bool moved =
      !shown_ || shown_->cursorRow != image.cursorRow || shown_->cursorColumn != image.cursorColumn;
  if (image.cursorShape == CursorShape::hidden) {
    if (cursorShape_ != CursorShape::hidden) text += kHideCursor;
    cursorShape_ = CursorShape::hidden;
    return;
  }
  // Past the end of a row the cursor waits on the row's last cell. Writing
  // cells moved the terminal's cursor, so it goes back after any.
  if (moved || !text.empty()) {
    appendMove(text, image.cursorRow, std::min(image.cursorColumn, kScreenColumns));
  }
  if (cursorShape_ != image.cursorShape) {
    if (cursorShape_ == CursorShape::hidden || !cursorShape_) text += kShowCursor;
    text += "\x1b[" + std::to_string(cursorStyleOf(image.cursorShape)) + " q";
    cursorShape_ = image.cursorShape;
  }
}

}  // namespace brimmel
