// The window's picture from cells, blink phase and cursor, with no SDL.
#include "host/pc/text_mode_picture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/pc/blink_timing.h"

namespace brimmel {
namespace {

using namespace std::chrono_literals;

// Both flags at once, as compose() takes them by default; tests that need one phase without the
// other build their own BlinkPhases.
constexpr BlinkPhases kOn{.cellsShowForeground = true, .cursorShown = true};
constexpr BlinkPhases kOff{.cellsShowForeground = false, .cursorShown = false};

// Tests fill image_, call compose(), then read pixels_ through the helpers. The order matters: a
// change to image_ shows in no helper until the picture is composed again. GoogleTest builds a new
// fixture for each test, so no cells carry over between them.
class TextModePicture : public ::testing::Test {
 protected:
  void compose(BlinkPhases phases = kOn) {
    pixels_ = composePicture(image_, embeddedGlyphFont(), phases);
  }
  // Rows and columns count from 1 as in ScreenImage, x and y from 0 within the cell. The picture
  // is one run of rows, each kPictureWidth long: with cells of 9 by 16 in a width of 720, pixel(3,
  // 10, 0, 0) is at (2 * 16 + 0) * 720 + 9 * 9 + 0 = 23121.
  std::uint32_t pixel(int row, int column, int x, int y) const {
    return pixels_[((row - 1) * kCellHeight + y) * kPictureWidth + (column - 1) * kCellWidth + x];
  }
  // One pixel row of a cell: '#' where it has `colour`, '.' elsewhere.
  std::string cellRow(int row, int column, int y, std::uint32_t colour) const {
    std::string text;
    for (int x = 0; x < kCellWidth; ++x)
      text += pixel(row, column, x, y) == colour ? '#' : '.';
    return text;
  }
  std::vector<std::string> cellRows(int row, int column, std::uint32_t colour) const {
    std::vector<std::string> rows;
    for (int y = 0; y < kCellHeight; ++y)
      rows.push_back(cellRow(row, column, y, colour));
    return rows;
  }

  ScreenImage image_;
  // Empty until composed, and pixel() indexes it unchecked, so reading a cell before that is out
  // of bounds.
  std::vector<std::uint32_t> pixels_;
};

TEST_F(TextModePicture, DrawsCode1AsTheSmilingFaceInItsColoursWithABlankNinthColumn) {
  // The attribute's low four bits are the foreground, 0xE for yellow, and the bits above them the
  // background, 1 for blue.
  image_.at(3, 10) = Cell{1, 0x1E};  // yellow on blue
  compose();
  const std::vector<std::string> expected = {
      ".........", ".........", ".######..", "#......#.", "#.#..#.#.", "#......#.",
      "#......#.", "#.####.#.", "#..##..#.", "#......#.", "#......#.", ".######..",
      ".........", ".........", ".........", ".........",
  };
  EXPECT_EQ(cellRows(3, 10, 0xFFFF55), expected);
  // Every other pixel of the cell is the blue background.
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      const std::uint32_t p = pixel(3, 10, x, y);
      EXPECT_TRUE(p == 0xFFFF55 || p == 0x0000AA) << x << "," << y;
    }
  }
}

TEST_F(TextModePicture, DrawsCode178AsTheDarkShadeWithoutANinthColumn) {
  // The bottom right cell: its last pixel is also the picture's last, so a wrong stride or offset
  // shows here.
  image_.at(25, 80) = Cell{178, 0x07};
  compose();
  // The shade alternates two patterns, so rows are checked in pairs; the cell's even height keeps
  // y + 1 inside it. Both patterns end in a blank ninth column because 178 lies below the codes
  // that repeat their eighth.
  for (int y = 0; y < kCellHeight; y += 2) {
    EXPECT_EQ(cellRow(25, 80, y, 0xAAAAAA), "##.###.#.") << y;
    EXPECT_EQ(cellRow(25, 80, y + 1, 0xAAAAAA), ".###.###.") << y + 1;
  }
}

TEST_F(TextModePicture, RepeatsTheEighthColumnIntoTheNinthForTheLineDrawingCodes) {
  // The horizontal line runs unbroken through the ninth column; A's eighth
  // column is blank, and so is its ninth.
  image_.at(1, 1) = Cell{196, 0x4F};  // bright white on red
  image_.at(1, 2) = Cell{65, 0x4F};
  compose();
  EXPECT_EQ(cellRow(1, 1, 7, 0xFFFFFF), "#########");
  for (int y = 0; y < kCellHeight; ++y) {
    // The line's glyph lights only row 7, so the ninth column must be white there and red in the
    // other rows.
    EXPECT_EQ(pixel(1, 1, 8, y), y == 7 ? 0xFFFFFFu : 0xAA0000u) << "row " << y;
    EXPECT_EQ(pixel(1, 2, 8, y), 0xAA0000u) << "row " << y;
  }
}

TEST_F(TextModePicture, RepeatsTheNinthColumnFrom192To223Only) {
  // A font of solid glyphs: the ninth column is lit exactly where it repeats.
  GlyphFont solid{};
  for (auto& glyph : solid.glyphs)
    glyph.fill(0xFF);
  for (int code = 0; code < 256; ++code) {
    // Codes run left to right, 80 to a row: code 0 lands at row 1, column 1 and code 255 at row 4,
    // column 16.
    image_.at(1 + code / kScreenColumns, 1 + code % kScreenColumns) =
        Cell{static_cast<std::uint8_t>(code), 0x07};
  }
  // Composed directly, since compose() would use the embedded font.
  pixels_ = composePicture(image_, solid, kOn);
  for (int code = 0; code < 256; ++code) {
    const bool repeats = code >= 192 && code <= 223;
    EXPECT_EQ(cellRow(1 + code / kScreenColumns, 1 + code % kScreenColumns, 5, 0xAAAAAA),
              repeats ? "#########" : "########.")
        << "code " << code;
  }
}

TEST_F(TextModePicture, ShowsTheSixteenForegroundsAndEightBackgroundsOfThePc) {
  const std::uint32_t palette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                     0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                     0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int colour = 0; colour < 16; ++colour) {
    // Code 219 is a full block, so the middle pixel shows the foreground; a space in the row below
    // shows the background instead.
    image_.at(1, colour + 1) = Cell{219, static_cast<std::uint8_t>(colour)};
    // Only eight backgrounds fit: colour 8 shifted by four would be 0x80, which is the blink bit.
    if (colour < 8) image_.at(2, colour + 1) = Cell{' ', static_cast<std::uint8_t>(colour << 4)};
  }
  compose();
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(pixel(1, colour + 1, 4, 8), palette[colour]) << "foreground " << colour;
    if (colour < 8) {
      EXPECT_EQ(pixel(2, colour + 1, 4, 8), palette[colour]) << "background " << colour;
    }
  }
}

TEST_F(TextModePicture, ShowsABlinkingCellsGlyphOnlyInTheOnPhase) {
  image_.at(5, 5) = Cell{219, 0x80 | 0x20 | 0x0F};  // blinking white on green
  image_.at(5, 6) = Cell{219, 0x2F};                // the same, not blinking
  compose(kOn);
  EXPECT_EQ(pixel(5, 5, 3, 3), 0xFFFFFFu);
  EXPECT_EQ(pixel(5, 6, 3, 3), 0xFFFFFFu);
  // Only the cells' phase is off. The blinking cell falls back to its green background, while its
  // neighbour without bit 7 keeps its glyph.
  compose(BlinkPhases{.cellsShowForeground = false, .cursorShown = true});
  EXPECT_EQ(pixel(5, 5, 3, 3), 0x00AA00u);
  EXPECT_EQ(pixel(5, 6, 3, 3), 0xFFFFFFu);
}

// The cells hold spaces, so any light red pixel in them comes from the cursor. Column 81, one past
// the end, must draw the cursor on column 80.
TEST_F(TextModePicture, DrawsTheCursorShapesInTheCellsForeground) {
  const std::vector<int> none;
  const std::vector<int> underline = {14, 15};
  const std::vector<int> halfBlock = {8, 9, 10, 11, 12, 13, 14, 15};
  struct Case {
    CursorShape shape;
    BlinkPhases phases;
    int column;       // where the cursor stands
    int drawnColumn;  // where it shows
    std::vector<int> rows;
  };
  const Case cases[] = {
      {CursorShape::underline, kOn, 7, 7, underline},
      {CursorShape::halfBlock, kOn, 7, 7, halfBlock},
      {CursorShape::hidden, kOn, 7, 7, none},
      {CursorShape::underline, BlinkPhases{.cellsShowForeground = true, .cursorShown = false}, 7, 7,
       none},
      {CursorShape::underline, kOn, 81, 80, underline},
  };
  for (const Case& c : cases) {
    // The cases share the fixture's image, so each starts from a fresh one.
    image_ = ScreenImage{};
    for (int column = 1; column <= kScreenColumns; ++column)
      image_.at(9, column) = Cell{' ', 0x1C};
    image_.cursorRow = 9;
    image_.cursorColumn = c.column;
    image_.cursorShape = c.shape;
    compose(c.phases);
    std::vector<int> lit;
    for (int y = 0; y < kCellHeight; ++y) {
      const std::string row = cellRow(9, c.drawnColumn, y, 0xFF5555);  // light red
      if (row == "#########") {
        lit.push_back(y);
      } else {
        // A row is either lit across all nine columns or not at all; a cursor that left out the
        // ninth column would fail here.
        EXPECT_EQ(row, ".........") << "row " << y;
      }
    }
    EXPECT_EQ(lit, c.rows) << "column " << c.column;
  }
}

// From one picture to the next, only the cells that look different are
// drawn again, and the result is the whole picture of the next one.
TEST(ComposeChangedCells, RedrawsTheRowsThatLookDifferentToTheWholeNewPicture) {
  ScreenImage start;
  start.at(3, 5) = Cell{'A', 0x1E};
  start.at(9, 20) = Cell{'B', 0x8F};  // blinking
  start.cursorRow = 12;
  start.cursorColumn = 7;
  start.cursorShape = CursorShape::underline;
  struct Case {
    std::string name;
    std::function<void(ScreenImage&)> change;
    BlinkPhases phases;
    // A cursor that moves from row 12 to row 1 changes both, the old place to erase it and the new
    // one to draw it. Changing the cells' phase touches row 9 alone, where the blinking cell is.
    std::vector<int> rows;  // the text rows that change, from 1
  };
  const std::vector<Case> cases = {
      {"nothing", [](ScreenImage&) {}, kOn, {}},
      {"a code", [](ScreenImage& i) { i.at(3, 5).code = 'C'; }, kOn, {3}},
      {"an attribute", [](ScreenImage& i) { i.at(25, 80).attribute = 0x70; }, kOn, {25}},
      {"the cursor's row", [](ScreenImage& i) { i.cursorRow = 1; }, kOn, {1, 12}},
      {"the cursor's shape",
       [](ScreenImage& i) { i.cursorShape = CursorShape::halfBlock; },
       kOn,
       {12}},
      {"the cursor hidden", [](ScreenImage& i) { i.cursorShape = CursorShape::hidden; }, kOn, {12}},
      {"the cursor's phase", [](ScreenImage&) {}, {true, false}, {12}},
      {"the cells' phase", [](ScreenImage&) {}, {false, true}, {9}},
      {"the cursor moved within its row", [](ScreenImage& i) { i.cursorColumn = 8; }, kOn, {12}},
  };
  for (const Case& c : cases) {
    ScreenImage next = start;
    c.change(next);
    // Begins as the whole picture of start, which composeChangedCells then updates in place; cells
    // it wrongly took for unchanged would keep their old pixels and fail the comparison below.
    std::vector<std::uint32_t> pixels = composePicture(start, embeddedGlyphFont(), kOn);
    const ChangedRows changed =
        composeChangedCells(start, kOn, next, c.phases, embeddedGlyphFont(), pixels);
    ChangedRows expected;
    // Bit 0 stands for text row 1.
    for (int row : c.rows)
      expected.set(static_cast<std::size_t>(row - 1));
    EXPECT_EQ(changed, expected) << c.name;
    EXPECT_TRUE(pixels == composePicture(next, embeddedGlyphFont(), c.phases)) << c.name;
  }
  // The past-the-end cursor stands on the last cell, as that cell's own would.
  ScreenImage lastCell = start;
  lastCell.cursorColumn = 80;
  ScreenImage pastTheEnd = start;
  // Columns 80 and 81 differ as numbers but put the cursor on the same cell, so no row may count
  // as changed.
  pastTheEnd.cursorColumn = 81;
  std::vector<std::uint32_t> pixels = composePicture(lastCell, embeddedGlyphFont(), kOn);
  EXPECT_TRUE(
      composeChangedCells(lastCell, kOn, pastTheEnd, kOn, embeddedGlyphFont(), pixels).none());
}

// Both the full and the partial drawing must use the palette passed in. A pixel taken from the
// standard colours would not match: yellow, colour 14, has to come out as 0xC0DE0E.
TEST(ComposeWithAPalette, TakesEveryColoursPixelFromThePaletteGiven) {
  // Pixel values no colour of the PC's has, one for each colour number.
  PixelPalette numbered{};
  for (std::size_t colour = 0; colour < numbered.size(); ++colour)
    numbered[colour] = 0xC0DE00u + static_cast<std::uint32_t>(colour);
  const auto middleOf = [](const std::vector<std::uint32_t>& pixels, int row, int column) {
    return pixels[((row - 1) * kCellHeight + 8) * kPictureWidth + (column - 1) * kCellWidth + 4];
  };
  ScreenImage image;
  image.at(1, 1) = Cell{219, 0x1E};  // a full block: yellow on blue
  image.at(1, 2) = Cell{' ', 0x1E};
  // This form of composePicture draws into the caller's buffer, sized here for the whole picture.
  std::vector<std::uint32_t> pixels(std::size_t{kPictureWidth} * kPictureHeight);
  composePicture(image, embeddedGlyphFont(), kOn, pixels, numbered);
  EXPECT_EQ(middleOf(pixels, 1, 1), numbered[14]);
  EXPECT_EQ(middleOf(pixels, 1, 2), numbered[1]);

  ScreenImage next = image;
  next.at(3, 1) = Cell{219, 0x4A};  // light green on red
  next.at(3, 2) = Cell{' ', 0x4A};
  composeChangedCells(image, kOn, next, kOn, embeddedGlyphFont(), pixels, numbered);
  EXPECT_EQ(middleOf(pixels, 3, 1), numbered[10]);
  EXPECT_EQ(middleOf(pixels, 3, 2), numbered[4]);
  // Composing the next picture afresh also checks the cells the partial drawing left alone.
  std::vector<std::uint32_t> whole(pixels.size());
  composePicture(next, embeddedGlyphFont(), kOn, whole, numbered);
  EXPECT_TRUE(pixels == whole);
}

TEST(BlinkMatters, OnlyForAShownCursorOrABlinkingCell) {
  ScreenImage image;
  EXPECT_FALSE(blinkMatters(image));
  image.cursorShape = CursorShape::underline;
  EXPECT_TRUE(blinkMatters(image));
  // Hidden again, so that the blinking attribute alone has to give the answer.
  image.cursorShape = CursorShape::hidden;
  image.at(25, 80).attribute = 0x87;
  EXPECT_TRUE(blinkMatters(image));
}

// The cursor flips every 16 frames and the cells every 32. Sixteen frames last 228,571,428.57 ns,
// so 228,571,428 is still in the first phase and 228,571,429 is the first whole nanosecond of the
// next. At 60 s, frame 4200, 4200 / 32 = 131 is odd and 4200 / 16 = 262 is even: cells off, cursor
// on.
TEST(BlinkTiming, FollowsTheTextModesSeventyHertzFrames) {
  struct Case {
    std::chrono::nanoseconds at;
    bool cells;
    bool cursor;
  };
  // A frame lasts 1/70 s: 16 frames are 228.57 ms, 32 frames 457.14 ms.
  const Case cases[] = {
      {0ns, true, true},
      {228'571'428ns, true, true},
      {228'571'429ns, true, false},
      {457'142'857ns, true, false},
      {457'142'858ns, false, true},
      {685'714'286ns, false, false},
      {914'285'715ns, true, true},
      {60s, (60 * 70 / 32) % 2 == 0, (60 * 70 / 16) % 2 == 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(blinkPhasesAt(c.at), (BlinkPhases{c.cells, c.cursor})) << c.at.count();
  }
}

// The result is strictly later than the time given, so a change's own instant yields the following
// one. It is rounded up: 228,571,428 would still fall in the old phase, and a caller waking then
// would see nothing changed.
TEST(BlinkTiming, NextChangeIsTheStartOfTheNextSixteenthFrame) {
  EXPECT_EQ(nextBlinkChangeAfter(0ns), 228'571'429ns);
  EXPECT_EQ(nextBlinkChangeAfter(228'571'428ns), 228'571'429ns);
  EXPECT_EQ(nextBlinkChangeAfter(228'571'429ns), 457'142'858ns);
  // 300 ms is in frame 21, with cells on and cursor off; the next change, at frame 32, flips both.
  EXPECT_NE(blinkPhasesAt(nextBlinkChangeAfter(300ms)), blinkPhasesAt(300ms));
}

}  // namespace
}  // namespace brimmel
