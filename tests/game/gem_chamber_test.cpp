/*
 * Plays the gem chamber scene on a virtual host and checks what it leaves behind: the recorded
 * pictures, how long they stood, their colours, the stored answers and the keys still pending.
 * Keys have to be arranged before runGemChamber is called, because that call runs the whole scene
 * and comes back only at its end, or by the ProgramEnded exception after a wrong answer. The tests
 * then search host.frames() for the pictures they need. Positions in that list carry meaning,
 * since several checks rely on one picture directly following another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/story_helpers.h"

namespace brimmel::testing {
namespace {

// Shared by the three riddles and the wrong answer's picture. The blessing has a different face,
// which its own test spells out.
const std::vector<std::string> kSternFace{
    indented("0      0"),    indented("   |"),     indented("    -"),
    indented("/--------\\"), indented("  ______"),
};

// Appends the parts in order and keeps empty strings, since these stand for blank rows and hold
// the later rows at their place in the comparison with rowsOf().
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> rows;
  for (const auto& part : parts)
    rows.insert(rows.end(), part.begin(), part.end());
  return rows;
}

// Answers the riddles that are asked, in turn; the blessing's key comes once
// its tune is over.
void answer(VirtualHost& host, const std::vector<std::string>& answers) {
  // In the order the scene asks them, so that answers[i] belongs to riddles[i]. There are three,
  // so `answers` must not hold more.
  const std::vector<Picture> riddles{firstRiddle(), secondRiddle(), thirdRiddle()};
  // A shorter list is fine when its last answer is wrong: {"d", "D"} arranges keys for two
  // riddles, and the third is not asked.
  for (std::size_t i = 0; i < answers.size(); ++i)
    typeWhenShown(host, riddles[i], answers[i] + "\r");
  // Arranged for wrong runs too, where it has no effect because the blessing's picture does not
  // come up.
  typeWhenShown(host, blessing(), " ", kAfterTheTune);
}

void answerRightly(VirtualHost& host) {
  answer(host, {"d", "c", "d"});
}

// The pictures as each riddle waits for its answer.
std::vector<ScreenImage> riddleScreens(const VirtualHost& host) {
  std::vector<ScreenImage> screens;
  for (const Picture& riddle : {firstRiddle(), secondRiddle(), thirdRiddle()}) {
    // The index of the first matching picture, or nothing if the riddle was not shown.
    const auto at = firstFrame(host.frames(), riddle);
    // A riddle that was not shown is left out, so the result can be shorter than three and a
    // caller has to check its size before indexing.
    if (at) screens.push_back(host.frames()[*at].image);
  }
  return screens;
}

TEST(GemChamber, RiddleScreens) {
  Story story;
  answerRightly(story.host);
  runGemChamber(story.game);

  const std::vector<ScreenImage> screens = riddleScreens(story.host);
  // Stops the test here if a riddle is missing, before screens[2] is read.
  ASSERT_EQ(screens.size(), 3u);
  // The voice's line and three blank rows are still above the face, which puts it on rows 5 to 9.
  // The later two riddles start with the face on row 1.
  const std::vector<std::string> first = joined({
      {"WHO DARES STEAL THE GEM OF ALLAH-SAN-OKAH-RYSA?", "", "", ""},
      kSternFace,
      {"", "", "I will let you live if you can answer this question:", "",
       "Who is the spokesman for Drovek Games?", "", "Is it:", "A. Tobias Wrenfield",
       "B. Marla Voskin", "C. Uncle Borvis", "D. Drovek Man", "?"},
  });
  const std::vector<std::string> second = joined({
      kSternFace,
      {"", "", "Correct.", "", "What is the name of the first Drovek Game?", "",
       "Is it:", "A.  The Journeys of Fimbo the Bedbug", "B. }{arrow }{ill: }{ill of }{arrow",
       "C. /\\/umbril", "D. \\/axtor", "?"},
  });
  const std::vector<std::string> third = joined({
      kSternFace,
      {"", "", "Correct again.", "",
       "Riddle me this-here:", "In Dorian's Cold Soup, what is the motive for murder?", "",
       "Is it:", "A. Greed", "B. Passion", "C. Hatred", "D. A & C", "?"},
  });
  EXPECT_EQ(rowsOf(screens[0]), first);
  EXPECT_EQ(rowsOf(screens[1]), second);
  EXPECT_EQ(rowsOf(screens[2]), third);
}

TEST(GemChamber, BlessingAfterThreeRightAnswers) {
  Story story;
  answerRightly(story.host);
  runGemChamber(story.game);

  const auto at = firstFrame(story.host.frames(), blessing());
  ASSERT_TRUE(at.has_value());
  // Compared character for character, so the spelling has to be the scene's own.
  const std::vector<std::string> expected{
      indented(" -      -"),
      indented("0      0"),
      indented("   |"),
      indented("    -"),
      indented(" --------"),
      indented(" \\______/"),
      "",
      "",
      "It does my heart good to know thatr such an intelligent warrior would",
      "steal my gem! Continue on, proud stranger, for you have my blessing!",
  };
  EXPECT_EQ(rowsOf(story.host.frames()[*at].image), expected);
  // Read after the scene has returned: colour 11 and foreground music are what the reward scene
  // starts from, and its tests set the same two by hand.
  EXPECT_EQ(foregroundOf(story.game.screen().attribute()), 11);
  EXPECT_EQ(story.game.music().settings().mode, MusicMode::Foreground);
}

// Keeps the position in the frame list beside the column, so that a test can check both that the
// hero advances and that no other picture comes between.
struct WalkFrame {
  std::size_t index;
  int heroColumn;
};

// The walk's pictures: the hero on row 20 left of the gem at column 21.
std::vector<WalkFrame> walkFrames(const std::vector<Frame>& frames) {
  std::vector<WalkFrame> walk;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    for (int column = 2; column <= 20; ++column) {
      // Nothing but the two figures may be on the screen, so a picture matches at most one column.
      // Hero at column 20 with the gem still on row 20 is the walk's last step; once the gem is on
      // row 19 the picture belongs to the flash.
      if (showsOnly(frames[i].image, {{20, column, kHeroCode}, {20, 21, kGemCode}})) {
        walk.push_back({i, column});
      }
    }
  }
  return walk;
}

// The flash's pictures: the gem lifted to row 19 above the hero.
std::vector<std::size_t> flashFrames(const std::vector<Frame>& frames) {
  std::vector<std::size_t> flash;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (showsOnly(frames[i].image, {{19, 21, kGemCode}, {20, 20, kHeroCode}})) flash.push_back(i);
  }
  return flash;
}

// The bat's death cry, queued in the background as the cave leaves it.
void leaveTheCavesTones(Story& story) {
  // Background mode has to be set first, so that the tones are queued and still sounding when the
  // scene draws its first picture.
  story.game.music().playMusic("mb");
  for (std::int16_t frequency : {39, 54, 40})
    story.game.music().playTone(frequency, 1.0f);
}

TEST(GemChamber, WalkFramesInColourSevenEachStandOnePause) {
  Story story;
  leaveTheCavesTones(story);
  answerRightly(story.host);
  runGemChamber(story.game);

  const std::vector<Frame>& frames = story.host.frames();
  const std::vector<WalkFrame> walk = walkFrames(frames);
  // One for each column from 2 to 20.
  ASSERT_EQ(walk.size(), 19u);
  for (int i = 0; i < 19; ++i) {
    const WalkFrame& frame = walk[static_cast<std::size_t>(i)];
    EXPECT_EQ(frame.heroColumn, 2 + i);
    // Consecutive indices: the ninth walk picture, i = 8 with the hero at column 10, must lie
    // exactly eight places after the first.
    EXPECT_EQ(frame.index, walk[0].index + static_cast<std::size_t>(i)) << "a picture between";
    const ScreenImage& image = frames[frame.index].image;
    EXPECT_EQ(foregroundOf(image.at(20, frame.heroColumn).attribute), 7);
    EXPECT_EQ(foregroundOf(image.at(20, 21).attribute), 7);
  }
  // The first stands while the three tones of 33 periods sound; "p11" is
  // 108 periods.
  EXPECT_EQ(periodsStood(frames, walk[0].index), 99);
  // Starts at 1 because the first picture's time comes from the cave's tones and not from a pause
  // of the walk.
  for (std::size_t i = 1; i < walk.size(); ++i) {
    EXPECT_EQ(periodsStood(frames, walk[i].index), 108) << "hero at " << walk[i].heroColumn;
  }
}

// A music call returns once its last entry begins, so a pause is waited out by the call after it.
// With silence before the walk the first pause begins at once, and the hero at column 2 is gone
// before a picture of him is recorded.
TEST(GemChamber, FirstWalkFrameIsClearedAtOnceWhenNothingSounds) {
  Story story;
  answerRightly(story.host);
  runGemChamber(story.game);
  const std::vector<WalkFrame> walk = walkFrames(story.host.frames());
  ASSERT_FALSE(walk.empty());
  // Column 3 is therefore the very first recorded picture.
  EXPECT_EQ(walk.front().heroColumn, 3);
  EXPECT_EQ(walk.front().index, 0u);
}

// Looks at the first frame directly, because walkFrames() would reject a picture that holds more
// than the hero and the gem.
TEST(GemChamber, FirstWalkFrameIsDrawnOverWhatTheCaveLeft) {
  Story story;
  story.game.screen().moveCursor(20, 30);
  story.game.screen().printText(")0(", PrintEnding::lineEnd);
  // Without sounding tones the first picture would not stand long enough to be recorded.
  leaveTheCavesTones(story);
  answerRightly(story.host);
  runGemChamber(story.game);
  const ScreenImage& first = story.host.frames().front().image;
  EXPECT_TRUE(showsAt(first, 20, 30, ")0("));
  EXPECT_EQ(first.at(20, 2).code, kHeroCode);
  EXPECT_EQ(first.at(20, 21).code, kGemCode);
}

TEST(GemChamber, FlashFramesInColoursOneToElevenAndHowLongTheyStand) {
  Story story;
  answerRightly(story.host);
  runGemChamber(story.game);

  const std::vector<Frame>& frames = story.host.frames();
  const std::vector<std::size_t> flash = flashFrames(frames);
  ASSERT_EQ(flash.size(), 11u);
  for (std::size_t i = 0; i < flash.size(); ++i) {
    const ScreenImage& image = frames[flash[i]].image;
    // Index 0 is colour 1 and index 10 is colour 11.
    const int colour = static_cast<int>(i) + 1;
    EXPECT_EQ(foregroundOf(image.at(19, 21).attribute), colour);
    EXPECT_EQ(foregroundOf(image.at(20, 20).attribute), colour);
  }
  // The first stands for the walk's last "p11", the last for two "p12".
  EXPECT_EQ(periodsStood(frames, flash.front()), 108);
  // The bound i + 1 < size leaves out the last picture, which stands for two pauses of 99 periods,
  // 198 in all.
  for (std::size_t i = 1; i + 1 < flash.size(); ++i) {
    EXPECT_EQ(periodsStood(frames, flash[i]), 99) << "colour " << i + 1;
  }
  EXPECT_EQ(periodsStood(frames, flash.back()), 198);
  // One past the last colour shown, the value a count from 1 to 11 ends on.
  EXPECT_EQ(story.game.state.gemColour, 12);
}

TEST(GemChamber, VoiceGrowsWordByWord) {
  Story story;
  answerRightly(story.host);
  runGemChamber(story.game);

  const std::vector<Frame>& frames = story.host.frames();
  // The voice begins with the picture right after the last flash.
  const std::size_t who = flashFrames(frames).back() + 1;
  const std::vector<std::string> lines{"WHO",
                                       "WHO DARES",
                                       "WHO DARES STEAL",
                                       "WHO DARES STEAL THE",
                                       "WHO DARES STEAL THE GEM",
                                       "WHO DARES STEAL THE GEM OF",
                                       "WHO DARES STEAL THE GEM OF ALLAH-SAN-OKAH-RYSA?"};
  // Strictly less, because the picture after the seven lines is read as well: the first riddle at
  // who + 7.
  ASSERT_LT(who + lines.size(), frames.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A one-row list also proves that the rest of the screen is blank.
    EXPECT_EQ(rowsOf(frames[who + i].image), std::vector<std::string>{lines[i]});
    // "WHO" for the whole "p1", the others one "p21" each.
    EXPECT_EQ(periodsStood(frames, who + i), i == 0 ? 1200 : 57) << lines[i];
  }
  EXPECT_TRUE(firstRiddle()(frames[who + lines.size()].image));
}

TEST(GemChamber, EverythingFromTheVoiceOnIsInColourEleven) {
  Story story;
  answerRightly(story.host);
  runGemChamber(story.game);
  const std::vector<Frame>& frames = story.host.frames();
  // Runs to the last recorded picture, so the riddles and the blessing are covered along with the
  // voice.
  for (std::size_t i = flashFrames(frames).back() + 1; i < frames.size(); ++i) {
    EXPECT_TRUE(allInColour(frames[i].image, 11)) << "picture " << i;
  }
}

// The answers before the last must be right, or the scene ends before the later ones are asked.
// `name` becomes the end of the test's name.
struct WrongCase {
  const char* name;
  std::vector<std::string> answers;  // the last one is wrong
};

class WrongAnswer : public ::testing::TestWithParam<WrongCase> {};

TEST_P(WrongAnswer, EndsInTheClosingScreen) {
  Story story;
  const std::vector<std::string>& answers = GetParam().answers;
  answer(story.host, answers);
  // Esc gets the run out of the closing screen by ending the program.
  typeWhenShown(story.host, wrongAnswer(), kEsc);
  // The exception leaves the scene, but `story` lives outside it, so its frames and state can
  // still be examined.
  EXPECT_THROW(runGemChamber(story.game), ProgramEnded);

  const std::vector<Frame>& frames = story.host.frames();
  const auto wrong = firstFrame(frames, wrongAnswer());
  ASSERT_TRUE(wrong.has_value());
  const std::vector<std::string> expected = joined(
      {kSternFace, {"Wrong. You are an ignorant thief. I shall take pleasure in murdering you."}});
  EXPECT_EQ(rowsOf(frames[*wrong].image), expected);
  // The closing screen follows, in the flash's last colour.
  const auto closing = firstFrame(
      frames, [](const ScreenImage& image) { return showsAt(image, 21, 25, "THE END"); }, *wrong);
  ASSERT_TRUE(closing.has_value());
  EXPECT_TRUE(allInColour(frames[*closing].image, 11));

  const std::vector<std::string> stored{story.game.state.riddleAnswer1,
                                        story.game.state.riddleAnswer2,
                                        story.game.state.riddleAnswer3};
  for (std::size_t i = 0; i < stored.size(); ++i) {
    // The stored answer keeps the case it was typed in. The size check guards the index for
    // riddles that were not asked.
    EXPECT_EQ(stored[i], i < answers.size() ? answers[i] : "") << "riddle " << i + 1;
  }
}

// An answer counts as a whole: "D." and "Cc" fail although they begin with the right letter, and
// so does "A & C", the text of the third riddle's choice D.
INSTANTIATE_TEST_SUITE_P(
    Answers, WrongAnswer,
    ::testing::Values(WrongCase{"firstA", {"A"}}, WrongCase{"firstC", {"c"}},
                      WrongCase{"firstEmpty", {""}}, WrongCase{"firstWithPoint", {"D."}},
                      WrongCase{"firstChoiceText", {"A & C"}}, WrongCase{"secondD", {"d", "D"}},
                      WrongCase{"secondWord", {"D", "Cc"}}, WrongCase{"thirdC", {"d", "c", "C"}},
                      WrongCase{"thirdChoiceText", {"d", "c", "A & C"}},
                      WrongCase{"thirdEmpty", {"d", "c", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// Typed and stored differ where blanks surround the letter: "   d  " is stored as "d". Case is
// kept, so "d" does not become "D".
struct RightCase {
  const char* name;
  std::vector<std::string> typed;
  std::vector<std::string> stored;
};

class RightAnswers : public ::testing::TestWithParam<RightCase> {};

TEST_P(RightAnswers, LeadToTheBlessing) {
  Story story;
  answer(story.host, GetParam().typed);
  runGemChamber(story.game);
  const GameState& state = story.game.state;
  EXPECT_EQ(
      (std::vector<std::string>{state.riddleAnswer1, state.riddleAnswer2, state.riddleAnswer3}),
      GetParam().stored);
  EXPECT_TRUE(firstFrame(story.host.frames(), blessing()).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RightAnswers,
    ::testing::Values(RightCase{"upperCase", {"D", "C", "D"}, {"D", "C", "D"}},
                      RightCase{"lowerCase", {"d", "c", "d"}, {"d", "c", "d"}},
                      RightCase{"mixed", {"d", "C", "d"}, {"d", "C", "d"}},
                      RightCase{"blanksAround", {"   d  ", " C", "d   "}, {"d", "C", "d"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct EarlyKeysCase {
  const char* name;
  std::string typed;  // during the walk
  std::string firstAnswer;
};

class KeysBeforeTheRiddles : public ::testing::TestWithParam<EarlyKeysCase> {};

TEST_P(KeysBeforeTheRiddles, AreTheFirstAnswer) {
  Story story;
  // Half a second in, the walk is still running; the keys wait in the buffer until the first
  // riddle reads them.
  story.host.typeAt(VirtualHost::seconds(0.5), GetParam().typed);
  // Whichever riddle still waits for an answer gets a wrong one.
  typeWhenShown(story.host, firstRiddle(), "x\r");
  // Needed for "d\r", which settles the first riddle rightly and lets the scene go on to the
  // second. Both cases thus end by a wrong answer and the exception.
  typeWhenShown(story.host, secondRiddle(), "x\r");
  typeWhenShown(story.host, wrongAnswer(), kEsc);
  EXPECT_THROW(runGemChamber(story.game), ProgramEnded);
  EXPECT_EQ(story.game.state.riddleAnswer1, GetParam().firstAnswer);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeysBeforeTheRiddles,
                         ::testing::Values(EarlyKeysCase{"enterAlone", "\r", ""},
                                           EarlyKeysCase{"letterAndEnter", "d\r", "d"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GemChamber, EnterDuringTheVoiceEndsTheFirstAnswerEmpty) {
  Story story;
  // Row 1 must be exactly "WHO", which holds for the voice's first picture and not for the longer
  // lines after it.
  typeWhenShown(
      story.host, [](const ScreenImage& image) { return rowTrimmed(image, 1) == "WHO"; }, "\r");
  typeWhenShown(story.host, wrongAnswer(), kEsc);
  EXPECT_THROW(runGemChamber(story.game), ProgramEnded);
  EXPECT_EQ(story.game.state.riddleAnswer1, "");
  EXPECT_TRUE(firstFrame(story.host.frames(), wrongAnswer()).has_value());
}

TEST(GemChamber, KeyTypedDuringTheBlessingTuneDoesNotEndTheWait) {
  Story story;
  answer(story.host, {"d", "c", "d"});
  // On top of the key that answer() types once the tune is over.
  typeWhenShown(story.host, blessing(), "x");
  Nanos blessingKeyAt = 0;
  // Returning false keeps the callback waiting for a later picture, true ends it. It captures
  // locals by reference, so they must outlive the run.
  story.host.onShow([&](const ScreenImage& image) {
    if (!blessing()(image)) return false;
    // The moment at which the key from answer() arrives.
    blessingKeyAt = story.host.now() + kAfterTheTune;
    return true;
  });
  runGemChamber(story.game);
  // The scene returns at the space and not at the earlier "x". Both keys are then still pending in
  // typing order, so the wait uses up neither.
  EXPECT_EQ(story.host.now(), blessingKeyAt);
  EXPECT_EQ(story.game.keyboard().pollKey(), "x");
  EXPECT_EQ(story.game.keyboard().pollKey(), " ");
}

}  // namespace
}  // namespace brimmel::testing
