// When scrolling pays: the print area moved up by whole
// rows, with enough on the rows to outweigh the scroll itself.
#include "host/pc/scroll_finder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/pc/glyph_font.h"

namespace brimmel {
namespace {

// A picture whose rows from the top hold these texts, the rest blank.
ScreenImage picture(const std::vector<std::string>& rows) {
  ScreenImage image;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    for (std::size_t column = 0; column < rows[row].size(); ++column)
      image.at(static_cast<int>(row) + 1, static_cast<int>(column) + 1).code =
          static_cast<std::uint8_t>(rows[row][column]);
  }
  return image;
}

// The logo's six lines, over and over, from line `first` on, `count` rows.
std::vector<std::string> logoRows(int first, int count) {
  static const std::vector<std::string> lines = {"D",          " R  G",         "  O   A",
                                                 "   V     M", "    E       E", "     K         S"};
  std::vector<std::string> rows;
  for (int row = 0; row < count; ++row)
    rows.push_back(lines[(first + row) % lines.size()]);
  return rows;
}

// Numbered rows full of text, from number `first` on, `count` rows.
std::vector<std::string> fullRows(int first, int count) {
  std::vector<std::string> rows;
  for (int row = 0; row < count; ++row)
    rows.push_back(std::string(60, static_cast<char>('A' + (first + row) % 26)));
  return rows;
}

struct ScrollCase {
  const char* name;
  std::vector<std::string> shown;
  std::vector<std::string> next;
  int rows;
};

class ScrollFinding : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollFinding, ScrollsOnlyWhereItPays) {
  EXPECT_EQ(rowsToScrollUp(picture(GetParam().shown), picture(GetParam().next)), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ScrollFinding,
    ::testing::Values(ScrollCase{"Unchanged", logoRows(0, 23), logoRows(0, 23), 0},
                      ScrollCase{"LogoUpOneLine", logoRows(0, 23), logoRows(1, 23), 1},
                      ScrollCase{"TextUpThreeRows", fullRows(0, 24), fullRows(3, 24), 3},
                      ScrollCase{"UpAlmostAll", fullRows(0, 24), fullRows(22, 24), 22},
                      // Down is not the print area's way: painting it is.
                      ScrollCase{"TextDownARow", fullRows(1, 24), fullRows(0, 24), 0},
                      ScrollCase{"OneCellChanged", fullRows(0, 24),
                                 [] {
                                   auto rows = fullRows(0, 24);
                                   rows[5][7] = '*';
                                   return rows;
                                 }(),
                                 0},
                      ScrollCase{"SomethingElseEntirely", fullRows(0, 24), logoRows(0, 23), 0},
                      // A shift that finds a row gives way to a longer one
                      // that finds 21.
                      ScrollCase{"ALongerShiftFindsMore", fullRows(0, 24),
                                 [] {
                                   auto rows = fullRows(1, 1);
                                   for (const std::string& row : fullRows(3, 21))
                                     rows.push_back(row);
                                   rows.push_back(std::string(60, '#'));
                                   rows.push_back(std::string(60, '%'));
                                   return rows;
                                 }(),
                                 2},
                      // Two short rows moved cost less to paint than the scroll.
                      ScrollCase{"LittleOnTheRows", {"", "ab", "cd"}, {"ab", "cd"}, 0},
                      // Row 25 is not part of what scrolls.
                      ScrollCase{"OnlyRow25Differs", fullRows(0, 25),
                                 [] {
                                   auto rows = fullRows(0, 25);
                                   rows[24] = std::string(80, '#');
                                   return rows;
                                 }(),
                                 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Scrolling the shown cells and pixels, then drawing what still differs,
// gives the next picture whole, while redrawing only the rows scrolled in
// and those the cursor was or is on.
TEST(ScrollRowsUp, ThenTheChangedCellsGiveTheNextPictureFromAFewRows) {
  struct Case {
    const char* name;
    int rows;
    int shownCursorRow;  // 0: hidden
    int nextCursorRow;
  };
  const std::vector<Case> cases = {
      {"no cursor", 1, 0, 0},
      {"cursor on a moved row", 3, 10, 7},
      {"cursor on a row left at the bottom", 1, 24, 24},
      {"cursor scrolled off the top", 2, 1, 24},
      {"cursor on row 25", 3, 25, 25},
  };
  const auto withCursor = [](ScreenImage image, int row) {
    if (row > 0) {
      image.cursorRow = row;
      image.cursorColumn = 5;
      image.cursorShape = CursorShape::underline;
    }
    return image;
  };
  const BlinkPhases phases{.cellsShowForeground = false, .cursorShown = true};
  for (const Case& c : cases) {
    std::vector<std::string> shownRows = fullRows(0, 24);
    std::vector<std::string> nextRows = fullRows(c.rows, 24);
    shownRows.push_back("status");
    nextRows.push_back("status");
    ScreenImage shown = withCursor(picture(shownRows), c.shownCursorRow);
    const ScreenImage next = withCursor(picture(nextRows), c.nextCursorRow);
    // A blinking cell, shown in its off phase, moves with its row.
    shown.at(12, 3).attribute = 0x87;
    ScreenImage nextWithBlink = next;
    nextWithBlink.at(12 - c.rows, 3).attribute = 0x87;
    ASSERT_EQ(rowsToScrollUp(shown, nextWithBlink), c.rows) << c.name;

    std::vector<std::uint32_t> pixels = composePicture(shown, embeddedGlyphFont(), phases);
    const ChangedRows erased = scrollRowsUp(shown, phases, embeddedGlyphFont(), pixels, c.rows);
    const ChangedRows drawn =
        composeChangedCells(shown, phases, nextWithBlink, phases, embeddedGlyphFont(), pixels);
    EXPECT_TRUE(pixels == composePicture(nextWithBlink, embeddedGlyphFont(), phases)) << c.name;
    EXPECT_EQ(erased.count(), c.shownCursorRow > 0 ? 1u : 0u) << c.name;
    ChangedRows expected;
    for (int row = kScrolledRows - c.rows + 1; row <= kScrolledRows; ++row)
      expected.set(static_cast<std::size_t>(row - 1));
    if (c.nextCursorRow > 0) expected.set(static_cast<std::size_t>(c.nextCursorRow - 1));
    EXPECT_EQ(drawn, expected) << c.name;
  }
}

}  // namespace
}  // namespace brimmel
