/*
 * Drives a TextScreen built on a fake display, bell and error stop, and compares its cells, cursor
 * and attribute with tables of expected results. Rows and columns count from 1. Rows 1 to 24
 * scroll as the print area while row 25 stays put, and after a glyph in column 80 the cursor rests
 * at column 81 until something moves it. Most tests make a new screen for each case, so cases do
 * not affect one another; the presenting test instead runs its steps in order on a single screen.
 */
#include "console/text_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/fakes.h"
#include "tests/support/screen_rows.h"

namespace brimmel::testing {
namespace {

// A screen on fakes; the display's start image is set before the screen is made.
struct Rig {
  // The fakes must stay declared above the screen: members are built in this order and destroyed
  // in reverse, so they exist before the screen receives them and outlive it.
  FakeDisplay display;
  FakeBell bell;
  // Turns an error stop into a thrown Stopped, which lets a test go on and look at the screen
  // afterwards.
  ThrowingStops stops;
  TextScreen screen;

  explicit Rig(const ScreenImage& start = ScreenImage{})
      : display(start), screen(display, bell, stops) {}
};

// --- Helpers ---------------------------------------------------------------

struct Position {
  // Counted from 1. The column may be 81, the place just past the end of a row.
  int row;
  int column;
};

// A failure is reported at the lines in here, not at the caller, so callers that loop over cases
// add a SCOPED_TRACE to tell which case it was.
void expectCursor(const TextScreen& screen, Position expected) {
  EXPECT_EQ(screen.cursorRow(), expected.row);
  EXPECT_EQ(screen.cursorColumn(), expected.column);
}

// Puts the cursor anywhere, the past-the-end column 81 included (by writing
// a glyph into column 80).
void placeCursor(TextScreen& screen, Position at) {
  // moveCursor refuses column 81, so writing into column 80 is the way to get there. It leaves an
  // '@' in that cell; tests that compare cells must take their "before" copy after this call.
  if (at.column == kScreenColumns + 1) {
    screen.moveCursor(at.row, kScreenColumns);
    screen.putChar('@');
  } else {
    screen.moveCursor(at.row, at.column);
  }
}

// Every row marked with a letter in column 1: row 1 'A' ... row 25 'Y'.
ScreenImage markedRows() {
  // With a different letter on each row, a single cell tells which row ended up there after a
  // scroll.
  ScreenImage image;
  for (int row = 1; row <= kScreenRows; ++row) {
    image.at(row, 1).code = static_cast<std::uint8_t>('A' + row - 1);
  }
  return image;
}

// Exactly 80 characters with no ending leave the cursor at column 81 of the same row, so even rows
// 24 and 25 can be filled without a scroll. The cursor is not put back.
void fillRow(TextScreen& screen, int row, char c) {
  screen.moveCursor(row, 1);
  screen.printText(std::string(kScreenColumns, c), PrintEnding::none);
}

// --- Line ends and scrolling -----------------------------------------------

TEST(TextScreenNewLine, ScrollsOnlyTheRowsOfThePrintArea) {
  struct Case {
    int row;
    int rowAfter;
    bool scrolls;
  };
  // Row 25 is not scrolled itself, but a line end there scrolls the print area and lands on row
  // 24, just as one on row 24 does.
  const Case cases[] = {{1, 2, false}, {23, 24, false}, {24, 24, true}, {25, 24, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Rig rig(markedRows());
    rig.screen.moveCursor(c.row, 5);
    rig.screen.newLine();

    const ScreenImage& image = rig.screen.image();
    expectCursor(rig.screen, {c.rowAfter, 1});
    EXPECT_EQ(image.at(1, 1).code, c.scrolls ? 'B' : 'A');
    // Row 23 starts as 'W'; after one scroll it holds the 'X' that was on row 24. A second scroll
    // would bring the blank row here instead.
    EXPECT_EQ(image.at(23, 1).code, c.scrolls ? 'X' : 'W');
    EXPECT_EQ(rowText(image, 24),
              c.scrolls ? std::string(kScreenColumns, ' ') : rowText(markedRows(), 24));
    EXPECT_EQ(image.at(25, 1).code, 'Y');
  }
}

TEST(TextScreenNewLine, BlanksTheNewBottomRowInTheCurrentAttribute) {
  Rig rig;
  // Colour 27 is 16 + 11: foreground 11 (0x0B) with the blink bit 0x80, giving the attribute 0x8B
  // expected below.
  rig.screen.setColour(27);
  rig.screen.moveCursor(24, 1);
  rig.screen.newLine();
  for (int column = 1; column <= kScreenColumns; ++column) {
    EXPECT_EQ(rig.screen.image().at(24, column), (Cell{' ', 0x8B})) << column;
  }
}

// --- Text, spaces and numbers at the cursor ----------------------------------

struct Expected {
  // As many cells are compared as the text has characters, starting at this row and column. A '.'
  // at the end of an expected text checks that the next cell still holds its filler.
  int row;
  int column;
  std::string text;
};

// The print step runs on a screen already filled with dots and may leave the cursor anywhere;
// cursor says where it must end.
struct PrintCase {
  const char* name;
  std::function<void(TextScreen&)> print;
  std::vector<Expected> cells;
  Position cursor;
};

// A text stays on its row if its start column plus its length minus 1 is at most 80. If not, it
// starts on the next row, unless it already begins in column 1. Numbers follow the same rule with
// their sign and trailing space counted in; runs of spaces do not.
TEST(TextScreenPrint, PlacesTextByTheFitAndPastTheEndRules) {
  const std::string eighty(80, 'x');
  const std::string hundred = std::string(80, 'a') + std::string(20, 'b');
  const std::string dots(80, '.');
  const PrintCase cases[] = {
      {"80 characters and a line end advance one row",
       [&](TextScreen& s) {
         s.moveCursor(5, 1);
         // The full row leaves the cursor at column 81, and the line end then moves down one row.
         // Wrapping as soon as column 80 was filled would make that two rows.
         s.printText(eighty, PrintEnding::lineEnd);
       },
       {{5, 1, eighty}, {6, 1, dots}},
       {6, 1}},
      {"80 characters and a line end on row 24 scroll once",
       [&](TextScreen& s) {
         s.moveCursor(24, 1);
         // Writing the 80 characters does not scroll; only the line end does. The text therefore
         // ends on row 23, above a single blank row.
         s.printText(eighty, PrintEnding::lineEnd);
       },
       {{22, 1, dots}, {23, 1, eighty}, {24, 1, std::string(80, ' ')}, {25, 1, dots}},
       {24, 1}},
      {"one character at column 80 stays and leaves the cursor past the end",
       [](TextScreen& s) {
         s.moveCursor(21, 80);
         s.printText("o", PrintEnding::none);
       },
       {{21, 80, "o"}, {22, 1, "."}},
       {21, 81}},
      {"one character at column 80 then a line end",
       [](TextScreen& s) {
         s.moveCursor(21, 80);
         s.printText("o", PrintEnding::lineEnd);
       },
       {{21, 80, "o"}, {22, 1, "."}},
       {22, 1}},
      {"three characters at column 80 move whole to the next row",
       [](TextScreen& s) {
         s.moveCursor(20, 80);
         // The text would end at 80 + 3 - 1 = 82, so none of it is written in column 80, not even
         // the leading space.
         s.printText(" +-", PrintEnding::none);
       },
       {{20, 80, "."}, {21, 1, " +-."}},
       {21, 4}},
      {"a text that just fits stays on its row",
       [](TextScreen& s) {
         s.moveCursor(3, 71);
         s.printText("0123456789", PrintEnding::none);
       },
       {{3, 71, "0123456789"}, {4, 1, "."}},
       {3, 81}},
      {"a text one too long starts the next row",
       [](TextScreen& s) {
         s.moveCursor(3, 72);
         // From column 72 ten characters would end at 81, one too far. From 71, as in the case
         // above, they end exactly at 80.
         s.printText("0123456789", PrintEnding::none);
       },
       {{3, 72, "........."}, {4, 1, "0123456789."}},
       {4, 11}},
      {"past the end, any text starts the next row",
       [](TextScreen& s) {
         s.moveCursor(3, 80);
         s.printText("a", PrintEnding::none);
         s.printText("b", PrintEnding::none);
       },
       {{3, 80, "a"}, {4, 1, "b."}},
       {4, 2}},
      {"an empty text fits even past the end",
       [](TextScreen& s) {
         s.moveCursor(3, 80);
         s.printText("a", PrintEnding::none);
         // An empty text would end at 81 + 0 - 1 = 80, so it counts as fitting and the cursor
         // stays past the end.
         s.printText("", PrintEnding::none);
       },
       {{3, 80, "a"}, {4, 1, "."}},
       {3, 81}},
      {"a text longer than a row from column 1 wraps without a blank row",
       [&](TextScreen& s) {
         s.moveCursor(5, 1);
         // A hundred characters fit on no row, but the cursor is already in column 1, so the text
         // starts here and breaks after 80.
         s.printText(hundred, PrintEnding::none);
       },
       {{5, 1, std::string(80, 'a')}, {6, 1, std::string(20, 'b') + "."}},
       {6, 21}},
      {"row 25 is written in place and wraps into the print area",
       [&](TextScreen& s) {
         s.moveCursor(25, 1);
         // The 81st character leaves row 25, which scrolls the print area and puts the 'y' on row
         // 24. The blank after it shows that the row was cleared, and row 23 now holds the dots
         // from row 24.
         s.printText(eighty + "y", PrintEnding::none);
       },
       {{23, 1, dots}, {24, 1, "y "}, {25, 1, eighty}},
       {24, 2}},
      {"25 spaces put the next text in column 26",
       [](TextScreen& s) {
         s.moveCursor(7, 1);
         s.printSpaces(25);
         s.printText("Commands:", PrintEnding::lineEnd);
       },
       {{7, 1, std::string(25, ' ') + "Commands:."}},
       {8, 1}},
      {"spaces wrap without the fit rule",
       [](TextScreen& s) {
         s.moveCursor(7, 78);
         // Three spaces fill columns 78 to 80 and the other two go on the next row. A text of the
         // same length would have moved down whole.
         s.printSpaces(5);
       },
       {{7, 78, "   "}, {8, 1, "  ."}},
       {8, 3}},
      {"a negative number writes its sign and a trailing space",
       [](TextScreen& s) {
         s.moveCursor(9, 1);
         s.printNumber(-3, PrintEnding::lineEnd);
       },
       {{9, 1, "-3 ."}},
       {10, 1}},
      {"a number follows the fit rule as a whole",
       [](TextScreen& s) {
         s.moveCursor(9, 78);
         // Written as " 10 ", four characters that would end at 78 + 4 - 1 = 81. From column 77
         // they just fit.
         s.printNumber(10, PrintEnding::none);
       },
       {{9, 78, "..."}, {10, 1, " 10 ."}},
       {10, 5}},
      {"a number that just fits stays on its row",
       [](TextScreen& s) {
         s.moveCursor(9, 77);
         s.printNumber(10, PrintEnding::none);
       },
       {{9, 77, " 10 "}, {10, 1, "."}},
       {9, 81}},
      {"the village key: two numbers a zone apart",
       [](TextScreen& s) {
         s.moveCursor(12, 1);
         // The number takes columns 1 to 4 and ten spaces fill 5 to 14, so the second number
         // starts in column 15, where the next zone begins.
         s.printNumber(10, PrintEnding::nextZone);
         s.printNumber(10, PrintEnding::lineEnd);
       },
       {{12, 1, " 10 " + std::string(10, ' ') + " 10 ."}},
       {13, 1}},
  };
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    // Dots show up any cell written by mistake.
    for (int row = 1; row <= kScreenRows; ++row)
      fillRow(rig.screen, row, '.');
    // The filling leaves the cursor at the end of row 25, so each case has to place it before
    // printing.
    c.print(rig.screen);
    for (const Expected& e : c.cells) {
      EXPECT_EQ(textAt(rig.screen.image(), e.row, e.column, static_cast<int>(e.text.size())),
                e.text)
          << "at row " << e.row << ", column " << e.column;
    }
    expectCursor(rig.screen, c.cursor);
  }
}

TEST(TextScreenPrint, SpaceCountsAreTakenModulo80) {
  struct Case {
    int count;
    int spaces;
    Position after;
  };
  // From column 11, 70 spaces reach column 80 and leave the cursor at 81; one more goes on to the
  // next row. 85 leaves 5 after the division by 80. A negative count writes nothing, so -3 is 0
  // spaces and not 77.
  const Case cases[] = {
      {0, 0, {4, 11}},  {1, 1, {4, 12}},  {70, 70, {4, 81}}, {71, 71, {5, 2}},  {79, 79, {5, 10}},
      {80, 0, {4, 11}}, {85, 5, {4, 16}}, {-3, 0, {4, 11}},  {-80, 0, {4, 11}}, {165, 5, {4, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    Rig rig;
    fillRow(rig.screen, 4, '#');
    fillRow(rig.screen, 5, '#');
    rig.screen.moveCursor(4, 11);
    rig.screen.printSpaces(c.count);
    const std::string rows = rowText(rig.screen.image(), 4) + rowText(rig.screen.image(), 5);
    // Joining the two rows makes a wrapped run continuous, and column 11 of row 4 is index 10. The
    // count on the next line then shows that no space was written elsewhere.
    EXPECT_EQ(rows.substr(10, c.spaces), std::string(c.spaces, ' '));
    EXPECT_EQ(std::count(rows.begin(), rows.end(), ' '), c.spaces);
    expectCursor(rig.screen, c.after);
  }
}

TEST(TextScreenPrint, NextZoneWritesSpacesOrEndsTheLine) {
  struct Case {
    int column;
    Position after;
  };
  // Zones start at columns 1, 15, 29, 43 and 57. A cursor on a start goes on to the next one, so
  // 15 gives 29. From 57 on no further zone follows and the line ends instead.
  const Case cases[] = {
      {1, {6, 15}},  {5, {6, 15}},  {14, {6, 15}}, {15, {6, 29}}, {29, {6, 43}},
      {43, {6, 57}}, {50, {6, 57}}, {56, {6, 57}}, {57, {7, 1}},  {60, {7, 1}},
      {70, {7, 1}},  {80, {7, 1}},  {81, {7, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    Rig rig;
    fillRow(rig.screen, 6, '#');
    fillRow(rig.screen, 7, '#');
    placeCursor(rig.screen, {6, c.column});
    // Taken after placeCursor, so that the '@' it writes for column 81 belongs to the expected
    // row.
    const std::string before = rowText(rig.screen.image(), 6);
    rig.screen.printText("", PrintEnding::nextZone);

    expectCursor(rig.screen, c.after);
    std::string expectedRow = before;
    if (c.after.row == 6) {
      // From column 5 to 15, for example, ten cells from index 4 on become spaces. When the line
      // ends instead, the row must stay as it was.
      expectedRow.replace(c.column - 1, c.after.column - c.column, c.after.column - c.column, ' ');
    }
    EXPECT_EQ(rowText(rig.screen.image(), 6), expectedRow);
    EXPECT_EQ(rowText(rig.screen.image(), 7), std::string(80, '#'));
  }
}

// --- Character codes ---------------------------------------------------------

TEST(TextScreenPutChar, StoresEveryNonControlCodeAsAGlyph) {
  // The codes left out, 7, 9 to 13 and 28 to 31, are the ones that act as controls in the tests
  // below. Code 0 is stored like any other glyph.
  const std::uint8_t codes[] = {0,  1,  2,  3,  4,   5,   6,   8,   14,  15,
                                20, 26, 27, 32, 'A', 127, 176, 177, 178, 255};
  for (std::uint8_t code : codes) {
    SCOPED_TRACE(static_cast<int>(code));
    Rig rig;
    rig.screen.setColour(11);
    rig.screen.moveCursor(5, 10);
    rig.screen.putChar(code);
    EXPECT_EQ(rig.screen.image().at(5, 10), (Cell{code, 11}));
    expectCursor(rig.screen, {5, 11});
  }
}

TEST(TextScreenPutChar, ControlCodesMoveTheCursorAndWriteNothing) {
  struct Case {
    std::uint8_t code;
    Position from;
    Position to;
  };
  // Codes 28, 29, 30 and 31 step right, left, up and down. Right and left cross from row to row
  // inside the print area but stop at its two ends, so 28 at row 24, column 80 stays there and
  // does not scroll. On row 25 the four never leave the row. From column 81, 29 goes back to
  // column 80.
  const Case cases[] = {
      {7, {5, 10}, {5, 10}},    {10, {5, 10}, {6, 1}},    {13, {5, 10}, {6, 1}},
      {13, {5, 81}, {6, 1}},    {11, {17, 33}, {1, 1}},   {11, {25, 80}, {1, 1}},
      {28, {5, 10}, {5, 11}},   {28, {5, 80}, {6, 1}},    {28, {5, 81}, {6, 1}},
      {28, {23, 80}, {24, 1}},  {28, {24, 80}, {24, 80}}, {28, {24, 81}, {24, 80}},
      {28, {25, 10}, {25, 11}}, {28, {25, 80}, {25, 80}}, {29, {5, 10}, {5, 9}},
      {29, {5, 81}, {5, 80}},   {29, {5, 1}, {4, 80}},    {29, {24, 1}, {23, 80}},
      {29, {1, 1}, {1, 1}},     {29, {25, 5}, {25, 4}},   {29, {25, 1}, {25, 1}},
      {30, {5, 10}, {4, 10}},   {30, {2, 3}, {1, 3}},     {30, {1, 3}, {1, 3}},
      {30, {24, 7}, {23, 7}},   {30, {25, 7}, {25, 7}},   {31, {5, 10}, {6, 10}},
      {31, {1, 1}, {2, 1}},     {31, {23, 4}, {24, 4}},   {31, {24, 4}, {24, 4}},
      {31, {25, 4}, {25, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "code " << int{c.code} << " from " << c.from.row << "," << c.from.column);
    Rig rig;
    placeCursor(rig.screen, c.from);
    // A copy, made after placeCursor so that its '@' does not count as a change.
    const ScreenImage before = rig.screen.image();
    rig.screen.putChar(c.code);
    expectCursor(rig.screen, c.to);
    EXPECT_EQ(rig.screen.image().cells, before.cells);
    EXPECT_EQ(rig.bell.rings, c.code == 7 ? 1 : 0);
  }
}

TEST(TextScreenPutChar, TabWritesAtLeastOneSpaceUpToTheNextStop) {
  struct Case {
    Position from;
    Position to;
    int spaces;
  };
  // Stops lie eight columns apart, at 9, 17 and so on up to 73, and the last tab on a row ends
  // past it at 81. A cursor already on a stop moves a full eight. From 81 the tab begins on the
  // next row and fills its columns 1 to 8.
  const Case cases[] = {
      {{5, 1}, {5, 9}, 8},   {{5, 8}, {5, 9}, 1},   {{5, 9}, {5, 17}, 8}, {{5, 10}, {5, 17}, 7},
      {{5, 73}, {5, 81}, 8}, {{5, 80}, {5, 81}, 1}, {{5, 81}, {6, 9}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from.row << "," << c.from.column);
    Rig rig;
    fillRow(rig.screen, 5, '#');
    fillRow(rig.screen, 6, '#');
    placeCursor(rig.screen, c.from);
    rig.screen.putChar(9);
    expectCursor(rig.screen, c.to);
    const std::string rows = rowText(rig.screen.image(), 5) + rowText(rig.screen.image(), 6);
    // The rows hold only '#' and perhaps an '@' beforehand, so each space counted was written by
    // the tab.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), ' '), c.spaces);
  }
}

TEST(TextScreenPutChar, FormFeedClearsTheScreen) {
  Rig rig(markedRows());
  rig.screen.moveCursor(9, 9);
  rig.screen.putChar(12);
  expectCursor(rig.screen, {1, 1});
  EXPECT_EQ(rig.screen.image().cells, ScreenImage{}.cells);
}

// --- Cursor and colour -------------------------------------------------------

TEST(TextScreenMoveCursor, AcceptsTheScreenAndStopsOutsideIt) {
  const Position accepted[] = {{1, 1}, {25, 1}, {25, 80}, {24, 80}, {1, 80}, {13, 40}};
  for (Position p : accepted) {
    Rig rig;
    rig.screen.moveCursor(p.row, p.column);
    expectCursor(rig.screen, p);
  }
  // Column 81 is refused here although printing can leave the cursor there.
  const Position refused[] = {{11, 0}, {11, -1}, {0, 5}, {26, 1}, {11, 81}, {-1, -1}};
  for (Position p : refused) {
    SCOPED_TRACE(::testing::Message() << p.row << "," << p.column);
    Rig rig;
    // A known position away from the corner shows that a refused move changes neither the row nor
    // the column.
    rig.screen.moveCursor(3, 4);
    try {
      rig.screen.moveCursor(p.row, p.column);
      ADD_FAILURE() << "no error stop";
    } catch (const Stopped& stop) {
      EXPECT_EQ(stop.where, "moveCursor");
    }
    expectCursor(rig.screen, {3, 4});
  }
}

TEST(TextScreenSetColour, SetsTheForegroundAndBlinkFrom16On) {
  struct Case {
    int colour;
    std::uint8_t attribute;
  };
  // Below 16 the attribute is the colour itself. From 16 on it is the colour less 16 with 0x80
  // added, so 31 becomes 0x8F.
  const Case cases[] = {{0, 0x00},  {1, 0x01},  {7, 0x07},  {11, 0x0B},
                        {15, 0x0F}, {16, 0x80}, {27, 0x8B}, {31, 0x8F}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    Rig rig;
    rig.screen.setColour(c.colour);
    EXPECT_EQ(rig.screen.attribute(), c.attribute);
    rig.screen.putChar('k');
    EXPECT_EQ(rig.screen.image().at(1, 1).attribute, c.attribute);
  }
  for (int colour : {-1, 32, 100}) {
    SCOPED_TRACE(colour);
    Rig rig;
    // The colour set first must outlast the refused one, so a bad value may not be stored before
    // the check.
    rig.screen.setColour(3);
    EXPECT_THROW(rig.screen.setColour(colour), Stopped);
    EXPECT_EQ(rig.screen.attribute(), 3);
  }
}

TEST(TextScreenSetColour, OnlyLaterOutputAndClearingTakeTheNewColour) {
  Rig rig;
  rig.screen.clearScreen();
  rig.screen.printText("old", PrintEnding::none);
  rig.screen.setColour(11);
  // Setting a colour repaints nothing: both the written text and the untouched cells keep
  // attribute 7 until the next clear.
  EXPECT_EQ(rig.screen.image().at(1, 1).attribute, 7);
  EXPECT_EQ(rig.screen.image().at(20, 20).attribute, 7);

  rig.screen.clearScreen();
  for (const Cell& cell : rig.screen.image().cells)
    EXPECT_EQ(cell, (Cell{' ', 11}));
  expectCursor(rig.screen, {1, 1});
  rig.screen.printText("new", PrintEnding::none);
  EXPECT_EQ(rig.screen.image().at(1, 3), (Cell{'w', 11}));
}

// --- Start and text mode -----------------------------------------------------

TEST(TextScreenStart, KeepsTheHostPictureAndCursorWithTheCursorHidden) {
  // The fake display is already in text mode here, so selecting text mode must keep the picture.
  // Only the cursor shape changes, from underline to hidden, and the attribute is 7 whatever the
  // cells on screen carry.
  ScreenImage start = markedRows();
  start.at(4, 4) = Cell{'z', 0x1E};
  start.cursorRow = 10;
  start.cursorColumn = 20;
  start.cursorShape = CursorShape::underline;
  Rig rig(start);
  rig.screen.selectTextMode();

  EXPECT_EQ(rig.screen.image().cells, start.cells);
  expectCursor(rig.screen, {10, 20});
  EXPECT_EQ(rig.screen.image().cursorShape, CursorShape::hidden);
  EXPECT_EQ(rig.screen.attribute(), 7);
}

TEST(TextScreenStart, ACursorOnRow25ScrollsOnceAtTheFirstOperation) {
  ScreenImage start = markedRows();
  start.cursorRow = 25;
  start.cursorColumn = 6;
  Rig rig(start);
  // The cursor is reported on row 24 at once, but the cells are still as the host left them: the
  // scroll waits for the first operation.
  expectCursor(rig.screen, {24, 6});
  EXPECT_EQ(rig.screen.image().cells, start.cells);

  rig.screen.selectTextMode();
  // A reference to the screen's own image, not a copy, so the checks after the putChar below see
  // the new glyph through it.
  const ScreenImage& image = rig.screen.image();
  EXPECT_EQ(image.at(1, 1).code, 'B');
  EXPECT_EQ(image.at(23, 1).code, 'X');
  EXPECT_EQ(rowText(image, 24), std::string(80, ' '));
  EXPECT_EQ(image.at(25, 1).code, 'Y');
  expectCursor(rig.screen, {24, 6});

  // A second operation must not scroll again: row 1 still shows 'B' and the glyph lands on row 24.
  rig.screen.putChar('q');
  EXPECT_EQ(image.at(1, 1).code, 'B');
  EXPECT_EQ(image.at(24, 6).code, 'q');
}

TEST(TextScreenStart, SwitchingToTextModeBlanksTheScreen) {
  ScreenImage start = markedRows();
  start.cursorRow = 12;
  start.cursorColumn = 30;
  Rig rig(start);
  // Changed only after the screen was made, so the switch happens in selectTextMode. That clears
  // the cells, homes the cursor and drops colour 12 for attribute 7.
  rig.display.textMode = false;
  rig.screen.setColour(12);
  rig.screen.selectTextMode();

  EXPECT_EQ(rig.screen.image().cells, ScreenImage{}.cells);
  expectCursor(rig.screen, {1, 1});
  EXPECT_EQ(rig.screen.attribute(), 7);
}

// --- Presenting --------------------------------------------------------------

TEST(TextScreenPresent, ShowsOnlyPicturesThatChanged) {
  Rig rig;
  // Gets the first showing out of the way, so that every step below is compared with a picture
  // already shown.
  rig.screen.present();
  ASSERT_EQ(rig.display.shown.size(), 1u);  // the first picture is always shown

  struct Step {
    const char* name;
    std::function<void(TextScreen&)> act;
    bool shows;
  };
  // The order matters, as each step starts from what the last one left. The glyph moves the cursor
  // to column 2, which makes the move to (1, 2) no change. Moving the cursor shows nothing while
  // it is hidden, but does once the half block is set.
  const Step steps[] = {
      {"nothing", [](TextScreen&) {}, false},
      {"a colour alone", [](TextScreen& s) { s.setColour(4); }, false},
      {"a glyph", [](TextScreen& s) { s.putChar('a'); }, true},
      {"the same cursor position", [](TextScreen& s) { s.moveCursor(1, 2); }, false},
      {"a hidden cursor's move", [](TextScreen& s) { s.moveCursor(9, 9); }, false},
      {"a cursor shape", [](TextScreen& s) { s.setCursorShape(CursorShape::halfBlock); }, true},
      {"a shown cursor's move", [](TextScreen& s) { s.moveCursor(9, 10); }, true},
      {"the bell", [](TextScreen& s) { s.putChar(7); }, false},
      {"a clear", [](TextScreen& s) { s.clearScreen(); }, true},
      {"clearing a clear screen", [](TextScreen& s) { s.clearScreen(); }, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Counted before the step acts, so a picture shown by the action itself would also be noticed;
    // only present() may show one.
    const std::size_t before = rig.display.shown.size();
    step.act(rig.screen);
    rig.screen.present();
    // Stops the test at the first wrong count, because the later steps build on this one.
    ASSERT_EQ(rig.display.shown.size(), before + (step.shows ? 1 : 0));
    if (step.shows) {
      EXPECT_EQ(rig.display.shown.back(), rig.screen.image());
    }
  }
}

}  // namespace
}  // namespace brimmel::testing
