#include "host/export/terminal_frames.h"

#include <gtest/gtest.h>

#include <string>

namespace brimmel::testing {
namespace {

// The cast's end-to-end test plays whole games through a real terminal;
// these are the cases the winning game never meets.

ScreenImage promptAt(int row, int column) {
  ScreenImage image;
  image.at(row, 1).code = '?';
  image.cursorRow = row;
  image.cursorColumn = column;
  image.cursorShape = CursorShape::underline;
  return image;
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(TerminalFrames, APictureLikeTheLastSendsNothing) {
  TerminalFrames frames(ColourDepth::exact);
  frames.next(promptAt(3, 2));
  EXPECT_EQ(frames.next(promptAt(3, 2)), "");
}

// Writing a cell moves the terminal's cursor along; a cursor that stayed
// where it was must be put back.
TEST(TerminalFrames, ACursorThatStaysIsPutBackAfterTheCellsWritten) {
  TerminalFrames frames(ColourDepth::exact);
  frames.next(promptAt(3, 2));
  ScreenImage changed = promptAt(3, 2);
  changed.at(10, 40).code = 'x';
  const std::string text = frames.next(changed);
  EXPECT_NE(text.find("\x1b[10;40H"), std::string::npos) << text;
  EXPECT_TRUE(endsWith(text, "\x1b[3;2H")) << text;
}

TEST(TerminalFrames, ACellThatChangesOnlyItsColourIsSentInTheNewColour) {
  TerminalFrames frames(ColourDepth::exact);
  ScreenImage image;
  frames.next(image);
  image.at(5, 5).attribute = 0x1E;
  EXPECT_EQ(frames.next(image), "\x1b[5;5H" + sgrOf(0x1E, ColourDepth::exact) + " ");
}

}  // namespace
}  // namespace brimmel::testing
