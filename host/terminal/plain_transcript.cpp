#include "host/terminal/plain_transcript.h"

#include <algorithm>

#include "host/pc/cp437.h"
#include "host/pc/standstill_words.h"

namespace brimmel {

namespace {

constexpr char kBackspace = '\b';

// The cells of the rows from `firstRow` to the cursor's, up to the last one
// that is not blank or to the cursor, whichever is further.
std::vector<std::uint8_t> typedCells(const ScreenImage& image, int firstRow,
                                     std::size_t& cursorIndex) {
  std::vector<std::uint8_t> cells;
  for (int row = firstRow; row <= image.cursorRow; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column)
      cells.push_back(image.at(row, column).code);
  }
  cursorIndex = static_cast<std::size_t>((image.cursorRow - firstRow) * kScreenColumns +
                                         std::min(image.cursorColumn, kScreenColumns + 1) - 1);
  std::size_t end = cells.size();
  while (end > cursorIndex && cells[end - 1] == ' ')
    --end;
  cells.resize(std::max(end, std::min(cursorIndex, cells.size())));
  return cells;
}

}  // namespace

std::string PlainTranscript::announce(const Announcement& announcement) {
  std::string out = endTypedLine();
  for (const std::string& line : announcement.lines) {
    for (char c : line) {
      const auto code = static_cast<unsigned char>(c);
      if (code >= 0x20 && code != 0x7F) out.push_back(c);
    }
    out.push_back('\n');
  }
  return out;
}

std::string PlainTranscript::timeStandsStill(StillReasons reasons) {
  std::string why = whyTimeStandsStill(reasons);
  if (why == stillWords_) return "";
  stillWords_ = why;
  if (why.empty()) return announce(Announcement{{"Time goes on."}});
  return announce(Announcement{{"Time stands still: " + why + "."}});
}

std::string PlainTranscript::show(const ScreenImage& image) {
  // Line input shows the finished line before it hides the cursor.
  if (image.cursorShape == CursorShape::hidden) return endTypedLine();
  if (!typing_) {
    typing_ = true;
    firstRow_ = image.cursorRow;
    shown_.clear();
    cursor_ = 0;
  }
  // Scrolled up by a line that wrapped on the last row.
  firstRow_ = std::min(firstRow_, image.cursorRow);
  std::size_t cursorIndex = 0;
  std::vector<std::uint8_t> cells = typedCells(image, firstRow_, cursorIndex);
  const auto differ = std::mismatch(shown_.begin(), shown_.end(), cells.begin(), cells.end());
  const auto same = static_cast<std::size_t>(differ.first - shown_.begin());

  std::string out;
  moveTo(out, same);
  const std::size_t oldSize = shown_.size();
  shown_ = std::move(cells);
  write(out, same, shown_.size());
  if (oldSize > shown_.size()) {
    // Blank what a shorter line left, and come back.
    const std::size_t freed = oldSize - shown_.size();
    out.append(freed, ' ');
    out.append(freed, kBackspace);
  }
  moveTo(out, cursorIndex);
  return out;
}

void PlainTranscript::moveTo(std::string& out, std::size_t index) {
  if (index < cursor_) {
    out.append(cursor_ - index, kBackspace);
    cursor_ = index;
  } else {
    write(out, cursor_, index);
  }
}

void PlainTranscript::write(std::string& out, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i)
    appendUtf8(out, unicodeOfCp437(shown_[i]));
  cursor_ = to;
}

std::string PlainTranscript::endTypedLine() {
  if (!typing_) return "";
  typing_ = false;
  return "\n";
}

}  // namespace brimmel
