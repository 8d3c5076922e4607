#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/support/story_helpers.h"

namespace brimmel::testing {
namespace {

const std::array<std::string, 6> kLogoLines{
    "D", " R  G", "  O   A", "   V     M", "    E       E", "     K         S",
};

bool isTitle(const ScreenImage& image) {
  return showsAt(image, 1, 26, "The Saga Of Brimmel");
}

// The first picture of the title screen, and the one before it.
struct AroundTheTitle {
  ScreenImage lastLogo;
  ScreenImage title;
};
AroundTheTitle aroundTheTitle(const VirtualHost& host) {
  const auto title = firstFrame(host.frames(), isTitle);
  EXPECT_TRUE(title.has_value());
  if (!title || *title == 0) return {};
  return {host.frames()[*title - 1].image, host.frames()[*title].image};
}

TEST(Opening, KeyDuringTheLogoEndsItAfterTheWholeCycleAndIsUsedUp) {
  Story story;
  story.host.typeAt(0, "x");
  typeWhenShown(story.host, isTitle, " ");
  runOpening(story.game);

  const AroundTheTitle pictures = aroundTheTitle(story.host);
  for (int row = 1; row <= 6; ++row) {
    EXPECT_EQ(rowTrimmed(pictures.lastLogo, row), kLogoLines[row - 1]) << "row " << row;
  }
  EXPECT_EQ(rowTrimmed(pictures.lastLogo, 7), "") << "a second cycle began";
  EXPECT_EQ(story.game.keyboard().pollKey(), " ");
  EXPECT_EQ(story.game.keyboard().pollKey(), "");
}

TEST(Opening, LogoLinesComeOneThirtySecondNoteApart) {
  Story story;
  story.host.typeAt(0, "x");
  // Late enough for the last note to have sounded.
  typeWhenShown(story.host, isTitle, " ", VirtualHost::seconds(1));
  runOpening(story.game);

  // The first line is followed at once by the second: the first picture
  // shown already holds two lines and stands while the first note sounds.
  // Each later line waits for the note before it, 31 periods of sound and
  // 4 of gap.
  const std::vector<Frame>& frames = story.host.frames();
  ASSERT_GE(frames.size(), 6u);
  EXPECT_EQ(rowsOf(frames[0].image).size(), 2u);
  EXPECT_EQ(periodsStood(frames, 0), 31);
  for (std::size_t i = 1; i < 5; ++i)
    EXPECT_EQ(periodsStood(frames, i), 35) << "picture " << i;

  std::vector<std::uint32_t> notes;
  for (const ToneChange& change : story.host.tones()) {
    if (change.frequency != 0) notes.push_back(change.frequency);
  }
  // E, D, G, E, B and E flat of octave 4.
  EXPECT_EQ(notes, (std::vector<std::uint32_t>{1319, 1175, 1568, 1319, 1976, 1245}));
}

TEST(Opening, SecondLogoKeyStaysPendingAheadOfTheTitleKey) {
  Story story;
  story.host.typeAt(0, "xy");
  typeWhenShown(story.host, isTitle, "6");
  runOpening(story.game);
  EXPECT_EQ(story.game.keyboard().pollKey(), "y");
  EXPECT_EQ(story.game.keyboard().pollKey(), "6");
  EXPECT_EQ(story.game.keyboard().pollKey(), "");
}

struct TitleKeyCase {
  const char* name;
  std::optional<KeyPress> key;  // none: Shift alone
  std::string pending;
};

class TitleKey : public ::testing::TestWithParam<TitleKeyCase> {};

TEST_P(TitleKey, EndsTheTitleAndStaysPending) {
  Story story;
  story.host.typeAt(0, "x");
  const std::optional<KeyPress> key = GetParam().key;
  story.host.onShow([&](const ScreenImage& image) {
    if (!isTitle(image)) return false;
    if (key) {
      story.host.press(*key);
    } else {
      story.host.keyDownOnlyAt(story.host.now());
    }
    return true;
  });
  runOpening(story.game);
  EXPECT_EQ(story.game.keyboard().pollKey(), GetParam().pending);
  EXPECT_EQ(story.game.keyboard().pollKey(), "");
}

INSTANTIATE_TEST_SUITE_P(Keys, TitleKey,
                         ::testing::Values(TitleKeyCase{"esc", characterKey(27), kEsc},
                                           TitleKeyCase{"space", characterKey(' '), " "},
                                           TitleKeyCase{"six", characterKey('6'), "6"},
                                           TitleKeyCase{"upArrow", scanKey(ScanCode::up),
                                                        std::string{'\0', 72}},
                                           TitleKeyCase{"shiftAlone", std::nullopt, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Opening, TitleAndCommandScreen) {
  Story story;
  story.host.typeAt(0, "x");
  typeWhenShown(story.host, isTitle, " ");
  runOpening(story.game);

  const ScreenImage title = aroundTheTitle(story.host).title;
  const std::vector<std::string> expected{
      indented("The Saga Of Brimmel"),
      "",
      "",
      "",
      indented("Commands:"),
      indented("       <space> talk"),
      indented("[4] left     [6] right"),
      indented("[8] up       [2] down"),
      indented("[7] L attack [9] R attack"),
  };
  EXPECT_EQ(rowsOf(title), expected);
  for (int column = 26; column <= 44; ++column) {
    EXPECT_EQ(foregroundOf(title.at(1, column).attribute), 1) << "column " << column;
  }
  for (int row = 5; row <= 9; ++row) {
    EXPECT_EQ(foregroundOf(title.at(row, 26).attribute), 11) << "row " << row;
  }
}

TEST(Opening, EndsOnAnEmptyScreenInColourSeven) {
  Story story;
  story.host.typeAt(0, "x");
  typeWhenShown(story.host, isTitle, " ");
  runOpening(story.game);
  const TextScreen& screen = story.game.screen();
  EXPECT_EQ(rowsOf(screen.image()), std::vector<std::string>{});
  EXPECT_EQ(foregroundOf(screen.attribute()), 7);
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(Opening, LogoScrollsUpTheScreenForAsLongAsNoKeyIsPressed) {
  Story story;
  story.host.setTimeLimit(VirtualHost::seconds(20));
  EXPECT_THROW(runOpening(story.game), SimulationTimeLimit);

  // Far more lines than the print area holds have been written, and the
  // pattern fills the print area, cycle after cycle.
  const ScreenImage& image = story.host.lastShown();
  std::size_t first = 0;
  while (first < kLogoLines.size() && rowTrimmed(image, 1) != kLogoLines[first])
    ++first;
  ASSERT_LT(first, kLogoLines.size()) << rowTrimmed(image, 1);
  for (int row = 1; row <= 23; ++row) {
    EXPECT_EQ(rowTrimmed(image, row), kLogoLines[(first + row - 1) % kLogoLines.size()])
        << "row " << row;
  }
  // The line end of the line on row 24 has scrolled it up.
  EXPECT_EQ(rowTrimmed(image, 24), "");
}

}  // namespace
}  // namespace brimmel::testing
