/*
 * Plays the reward scene on a virtual host and checks the hero's walk, the old man's thanks, the
 * farewell and the tune that is cut off at the end. The tests start from the colour and music mode
 * that the gem chamber leaves, arrange the key that ends the thanks, run the scene and then read
 * the recorded pictures and tone changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/story_helpers.h"

namespace brimmel::testing {
namespace {

const std::vector<std::string> kThanks{
    "Thank you warrior. For getting this gem to me I shall reward you.",
    "Take this golden sword. It's really heavy and dosen't cut well...",
    "It also dents easily, so don't use it too often...",
    "but it's made of GOLD!! Metal of the gods it is!",
};

const std::vector<std::string> kFarewell{
    "The brave warrior walks off into the sunset, seeking the next great",
    "challenge.",
};

// The last line of the thanks on row 23 means that its line end has already scrolled the screen,
// so this matches the finished picture.
bool thanked(const ScreenImage& image) {
  return rowTrimmed(image, 23) == kThanks.back();
}
bool farewell(const ScreenImage& image) {
  return rowTrimmed(image, 1) == kFarewell.front();
}

// The reward as the gem chamber leaves it: colour 11, foreground music.
struct Reward : Story {
  // Story is built first as the base, so `game` is ready to use here.
  Reward() {
    game.screen().setColour(11);
    game.music().playMusic("mf");
  }
};

TEST(Reward, WalkFramesStandOnePauseEach) {
  Reward story;
  typeWhenShown(story.host, thanked, " ");
  runReward(story.game);

  // With nothing sounding before it, the first frame (column 35) is
  // cleared at once; from column 34 on each stands one "p12".
  const std::vector<Frame>& frames = story.host.frames();
  // 21 walk pictures, columns 34 down to 14, and the thanks at index 21.
  ASSERT_GE(frames.size(), 22u);
  for (int column = 34; column >= 14; --column) {
    // Column 34 is picture 0 and column 14 is picture 20.
    const std::size_t i = static_cast<std::size_t>(34 - column);
    EXPECT_TRUE(showsOnly(frames[i].image, {{21, 1, kOldManCode}, {21, column, kHeroCode}}))
        << "hero at " << column;
    EXPECT_TRUE(allInColour(frames[i].image, 11)) << "hero at " << column;
    EXPECT_EQ(periodsStood(frames, i), 99) << "hero at " << column;
  }
  EXPECT_TRUE(thanked(frames[21].image));
  // One past the last column drawn, as the walk counts down to 14.
  EXPECT_EQ(story.game.state.walkCol, 13);
}

TEST(Reward, FinishedPictureHasTheFiguresAboveTheScrolledThanks) {
  Reward story;
  typeWhenShown(story.host, thanked, " ");
  runReward(story.game);

  const auto at = firstFrame(story.host.frames(), thanked);
  ASSERT_TRUE(at.has_value());
  const ScreenImage& image = story.host.frames()[*at].image;
  // 18 blank rows put the figures on row 19 and the four lines of thanks on rows 20 to 23. The
  // figures walked on row 21, so they have scrolled up by two.
  std::vector<std::string> expected(18, "");
  // The old man at column 1 and 12 blanks put the hero at column 14, where his walk ended.
  expected.push_back(glyph(kOldManCode) + std::string(12, ' ') + glyph(kHeroCode));
  expected.insert(expected.end(), kThanks.begin(), kThanks.end());
  EXPECT_EQ(rowsOf(image), expected);
  EXPECT_EQ(image.cursorRow, 24);
  EXPECT_EQ(image.cursorColumn, 1);
  EXPECT_TRUE(allInColour(image, 11));
}

TEST(Reward, FarewellStaysAndItsTunesLastNoteIsNeverStarted) {
  Reward story;
  typeWhenShown(story.host, thanked, " ");
  runReward(story.game);
  // Taken before the program is ended, to compare with the last tone change.
  const Nanos returned = story.host.now();
  EXPECT_THROW(story.game.keyboard().endProgram(), ProgramEnded);

  const ScreenImage& last = story.host.lastShown();
  EXPECT_EQ(rowsOf(last), kFarewell);
  EXPECT_TRUE(allInColour(last, 11));

  const auto at = firstFrame(story.host.frames(), farewell);
  ASSERT_TRUE(at.has_value());
  const Nanos farewellAt = story.host.frames()[*at].at;
  int notesStarted = 0;
  for (const ToneChange& change : story.host.tones()) {
    // A frequency of 0 is silence and not a note.
    if (change.at >= farewellAt && change.frequency != 0) ++notesStarted;
  }
  // The tune holds 102 notes; the end comes before the last.
  EXPECT_EQ(notesStarted, 101);
  // Ending the program silences the sounding note at the very moment the scene returned.
  EXPECT_EQ(story.host.tones().back(), (ToneChange{returned, 0}));
}

TEST(Reward, KeyPendingBeforeTheWaitDoesNotEndIt) {
  Reward story;
  // Pending from the blessing's wait, before this scene begins.
  story.host.typeAt(0, "x");
  const Nanos keyAt = VirtualHost::seconds(10);
  story.host.typeAt(keyAt, "y");
  runReward(story.game);

  const auto at = firstFrame(story.host.frames(), farewell);
  ASSERT_TRUE(at.has_value());
  // The farewell appears exactly when "y" arrives, so the earlier "x" did not release it.
  EXPECT_EQ(story.host.frames()[*at].at, keyAt);
}

TEST(Reward, FirstFrameStandsWhileTheBlessingTuneEnds) {
  Reward story;
  // The blessing's tune returns as its last note begins.
  story.game.music().playMusic("l32o5edede-de-dedcfggg");
  typeWhenShown(story.host, thanked, " ");
  runReward(story.game);
  const std::vector<Frame>& frames = story.host.frames();
  // Column 35 is recorded here because the tune's end holds up the first pause.
  const auto first = firstFrame(frames, [](const ScreenImage& image) {
    return showsOnly(image, {{21, 1, kOldManCode}, {21, 35, kHeroCode}});
  });
  ASSERT_TRUE(first.has_value());
  // The gap after the second-to-last note, 4 periods, and the last note's
  // 31 periods of sound.
  EXPECT_EQ(periodsStood(frames, *first), 35);
}

}  // namespace
}  // namespace brimmel::testing
