// When the terminal's own scrolling pays: the print area moved up by whole
// rows, with enough on the rows to outweigh the scroll itself.
#include "host/terminal/scroll_finder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace brimmel
