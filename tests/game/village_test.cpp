/*
 * Runs the village scene on a virtual host and checks the pictures, tones, colours and stored
 * answer it leaves. Each test builds its own game and scripts the keys first, because runVillage
 * comes back only when the scene is over; the host's recorded frames and tones are then searched.
 * Keys are either spaced 1 ms apart, so that the picture after the n-th key can be found by its
 * time, or all pending from the start when only the outcome matters. The scene has two ways out:
 * it returns when the quest is accepted, and otherwise the program ends through the closing
 * screen, which needs an Esc of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scene_endings.h"

namespace brimmel::testing {
namespace {

constexpr Nanos kKeyGap = 1'000'000;  // 1 ms: each key finds the village waiting

// The game as the opening hands it to the village: the hero at row 10,
// column 10.
struct Village : Story {
  // Set here rather than in playKeysThenEsc, so that tests which type straight into the host start
  // from the same cell. The rows and columns expected in the tables below are all counted from it.
  Village() {
    game.state.heroRow = 10;
    game.state.heroCol = 10;
  }

  // Types `keys` one at a time, the i-th at i ms, then Esc, and runs the
  // village until the closing screen ends the program.
  void playKeysThenEsc(const std::string& keys) {
    // Each character is one key. The first comes at 1 ms, not 0, which leaves time 0 to the
    // picture drawn before any key acts.
    for (std::size_t i = 0; i < keys.size(); ++i) {
      host.typeAt(static_cast<Nanos>(i + 1) * kKeyGap, keys.substr(i, 1));
    }
    // One gap after the last key, so it falls outside the time pictureAfterKeys looks at: with two
    // keys the cut is at 2 ms and Esc comes at 3 ms.
    host.typeAt(static_cast<Nanos>(keys.size() + 1) * kKeyGap, kEsc);
    escOnClosingScreen(host);
    // Only recorded here; a test that depends on the program having ended must assert it itself.
    ended = endsTheProgram([this] { runVillage(game); });
  }

  // The picture that stood when the last of `count` spaced keys had acted.
  const ScreenImage& pictureAfterKeys(std::size_t count) const {
    // The i-th key was typed at i ms, so `count` gaps is the moment of the last one. A count of 0
    // gives time 0, the starting picture.
    const Nanos at = static_cast<Nanos>(count) * kKeyGap;
    const Frame* shown = nullptr;
    for (const Frame& frame : host.frames()) {
      // No break: later matches replace earlier ones, so when several pictures share a time the
      // last is kept. The comparison includes the cut itself, as a key's picture may carry the
      // very time of the key.
      if (frame.at <= at) shown = &frame;
    }
    EXPECT_NE(shown, nullptr);
    return shown->image;
  }

  bool ended = false;
};

// Changes to frequency 0 are silences and are dropped. A repeated note stays in the list once for
// each time it starts, as the three 147s of the murder tune show.
std::vector<std::uint32_t> notesHeard(const VirtualHost& host) {
  std::vector<std::uint32_t> notes;
  for (const ToneChange& change : host.tones()) {
    if (change.frequency != 0) notes.push_back(change.frequency);
  }
  return notes;
}

constexpr unsigned char kHero = kHeroCode;
constexpr unsigned char kOldMan = kOldManCode;

struct PictureCase {
  // Becomes the last part of the test's name, so gtest needs it to be unique in its suite and free
  // of blanks and punctuation.
  const char* name;
  std::string keys;
  // The whole picture, not a sample: a glyph left over from an earlier key fails the case. The
  // sword and step cases depend on this.
  std::vector<Placed> shown;
};

class VillagePicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(VillagePicture, ShowsOnlyTheseGlyphs) {
  Village village;
  village.playKeysThenEsc(GetParam().keys);
  ASSERT_TRUE(village.ended);
  const ScreenImage& picture = village.pictureAfterKeys(GetParam().keys.size());
  expectShowsOnly(picture, GetParam().shown);
}

// A count of 0 gives an empty string.
std::string times(int count, const std::string& key) {
  std::string keys;
  for (int i = 0; i < count; ++i)
    keys += key;
  return keys;
}

// Bounds are tested in pairs, the last key that moves and one more that must not: nine 8s take the
// hero from row 10 to row 1 and a tenth leaves him there; sixteen 6s reach column 26 and a
// seventeenth changes nothing. A swing puts "+" beside the hero and "-" one cell further; parts
// that would fall left of column 1 are not drawn, so from column 2 only the "+" shows. Where hero
// and old man share a cell, the old man is what shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, VillagePicture,
    ::testing::Values(
        PictureCase{"start", "", {{10, 10, kHero}, {11, 11, kOldMan}}},
        PictureCase{"stepRight", "6", {{10, 11, kHero}, {11, 11, kOldMan}}},
        PictureCase{"stepUpAndLeft", "84", {{9, 9, kHero}, {11, 11, kOldMan}}},
        PictureCase{"topRow", times(9, "8"), {{1, 10, kHero}, {11, 11, kOldMan}}},
        PictureCase{"pastTheTopRow", times(10, "8"), {{1, 10, kHero}, {11, 11, kOldMan}}},
        PictureCase{
            "bottomRow", times(9, "8") + times(20, "2"), {{21, 10, kHero}, {11, 11, kOldMan}}},
        PictureCase{"pastTheBottomRow",
                    times(9, "8") + times(21, "2"),
                    {{21, 10, kHero}, {11, 11, kOldMan}}},
        PictureCase{"firstColumn", times(9, "4"), {{10, 1, kHero}, {11, 11, kOldMan}}},
        PictureCase{"pastTheFirstColumn", times(10, "4"), {{10, 1, kHero}, {11, 11, kOldMan}}},
        PictureCase{"lastColumn", times(16, "6"), {{10, 26, kHero}, {11, 11, kOldMan}}},
        PictureCase{"pastTheLastColumn", times(17, "6"), {{10, 26, kHero}, {11, 11, kOldMan}}},
        PictureCase{"onTheOldMansCell", "26", {{11, 11, kOldMan}}},
        PictureCase{
            "rightSwing", "9", {{10, 10, kHero}, {10, 11, '+'}, {10, 12, '-'}, {11, 11, kOldMan}}},
        PictureCase{
            "leftSwing", "7", {{10, 8, '-'}, {10, 9, '+'}, {10, 10, kHero}, {11, 11, kOldMan}}},
        PictureCase{"leftSwingFromColumn2",
                    times(8, "4") + "7",
                    {{10, 1, '+'}, {10, 2, kHero}, {11, 11, kOldMan}}},
        PictureCase{
            "leftSwingFromColumn1", times(9, "4") + "7", {{10, 1, kHero}, {11, 11, kOldMan}}},
        PictureCase{"swordStaysUntilAClear",
                    "9x",
                    {{10, 10, kHero}, {10, 11, '+'}, {10, 12, '-'}, {11, 11, kOldMan}}},
        PictureCase{"stepClearsTheSword", "96", {{10, 11, kHero}, {11, 11, kOldMan}}},
        // The "+" lands on the old man, who is drawn again; nobody dies.
        PictureCase{
            "rightSwingOverTheOldMan", "29", {{11, 10, kHero}, {11, 11, kOldMan}, {11, 12, '-'}}},
        PictureCase{
            "leftSwingOverTheOldMan", "2667", {{11, 10, '-'}, {11, 11, kOldMan}, {11, 12, kHero}}},
        PictureCase{"lowerCaseC", "c", {{10, 10, kHero}, {11, 11, kOldMan}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct CoordinatesCase {
  const char* name;
  std::string keys;
  // Trailing blanks are trimmed but the leading one counts: it is the place of the number's sign.
  // Zones are 14 columns wide, so the second number's sign is in column 15 and its digits start in
  // column 16. The row comes first, then the column.
  std::string row12;
};

class VillageCoordinates : public ::testing::TestWithParam<CoordinatesCase> {};

TEST_P(VillageCoordinates, WrittenFromTheStartOfRow12InPrintZones) {
  Village village;
  village.playKeysThenEsc(GetParam().keys);
  const ScreenImage& picture = village.pictureAfterKeys(GetParam().keys.size());
  // Only row 12 is compared, so the hero and the old man do not matter here. An empty string means
  // the step wiped the row.
  EXPECT_EQ(rowTrimmed(picture, 12), GetParam().row12);
}

INSTANTIATE_TEST_SUITE_P(Cases, VillageCoordinates,
                         ::testing::Values(
                             // Digits in columns 2-3 and 16-17.
                             CoordinatesCase{"start", "C", " 10            10"},
                             CoordinatesCase{"againOverTheSamePlace", "CC", " 10            10"},
                             CoordinatesCase{"topRightCorner", times(9, "8") + times(16, "6") + "C",
                                             " 1             26"},
                             CoordinatesCase{"clearedByAStep", "C6", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Compared with whole rows, so the spelling must match the game's text letter for letter.
const std::string kMurderLine1 =
    "For murdering an old defensless, crouchity, senile, mildly stinky old man";
const std::string kMurderLine2 =
    "you are hung naked by your private parts and boilded in a pot of puss.";

struct SwingCase {
  const char* name;
  std::string keys;
  // Also decides the colour expected on the closing screen: 1 after a murder, otherwise 7.
  bool murders;
};

class VillageSwing : public ::testing::TestWithParam<SwingCase> {};

TEST_P(VillageSwing, KillsOnlyWhenTheTipLandsOnTheOldMan) {
  Village village;
  village.playKeysThenEsc(GetParam().keys);
  ASSERT_TRUE(village.ended);
  // Both lines must stand in the same picture.
  const auto murder = firstFrame(village.host.frames(), [](const ScreenImage& image) {
    return rowTrimmed(image, 1) == kMurderLine1 && rowTrimmed(image, 2) == kMurderLine2;
  });
  EXPECT_EQ(murder.has_value(), GetParam().murders);
  const auto closing = firstClosingPicture(village.host);
  ASSERT_TRUE(closing.has_value());
  EXPECT_TRUE(allInColour(*closing, GetParam().murders ? 1 : 7));
}

// The old man is at row 11, column 11. "249" goes down to row 11, left to column 9 and swings
// right: "+" on column 10, the tip on 11, a kill. From column 10 the "+" covers him and the tip
// lands on 12, so he lives. "26667" mirrors this from column 13. "49" has the right column but
// stays on row 10, one row above him.
INSTANTIATE_TEST_SUITE_P(Cases, VillageSwing,
                         ::testing::Values(SwingCase{"rightFromColumn9", "249", true},
                                           SwingCase{"leftFromColumn13", "26667", true},
                                           SwingCase{"rightFromColumn10", "29", false},
                                           SwingCase{"leftFromColumn12", "2667", false},
                                           SwingCase{"rightFromColumn9OnRow10", "49", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Village, MurderTunePlaysInForegroundBelowTheTwoLines) {
  Village village;
  village.playKeysThenEsc("249");
  const auto murder = firstFrame(village.host.frames(), [](const ScreenImage& image) {
    return rowTrimmed(image, 1) == kMurderLine1;
  });
  ASSERT_TRUE(murder.has_value());
  // Two rows in use means the village picture was cleared before the text was written.
  EXPECT_EQ(rowsOf(village.host.frames()[*murder].image).size(), 2u);
  // D D D C C# C D E of octave 1, then D F G A F G A F G C B D A of octave 0.
  EXPECT_EQ(notesHeard(village.host),
            (std::vector<std::uint32_t>{147, 147, 147, 131, 139, 131, 147, 165, 73, 87, 98,
                                        110, 87,  98,  110, 87,  98,  65,  123, 73, 110}));
  EXPECT_EQ(village.game.music().settings().mode, MusicMode::Foreground);
  // The low four bits of the attribute are the foreground colour.
  EXPECT_EQ(village.game.screen().attribute() & 0x0F, 1);
}

struct EndingCase {
  const char* name;
  std::string keys;  // all pending at the start
  // True when the program ends from within the scene, false when runVillage returns to its caller.
  bool ends;
  int colour;
  MusicMode mode;
};

class VillageEnding : public ::testing::TestWithParam<EndingCase> {};

TEST_P(VillageEnding, LeavesItsColourAndMusicMode) {
  Village village;
  // No times given, unlike playKeysThenEsc: the outcome is checked here, not the picture after
  // each key.
  village.host.type(GetParam().keys);
  escOnClosingScreen(village.host);
  EXPECT_EQ(endsTheProgram([&] { runVillage(village.game); }), GetParam().ends);
  EXPECT_EQ(foregroundOf(village.game.screen().attribute()), GetParam().colour);
  EXPECT_EQ(village.game.music().settings().mode, GetParam().mode);
  const auto closing = firstClosingPicture(village.host);
  // Accepting the quest must not show the closing screen at all, which is why the colour check
  // below is conditional.
  EXPECT_EQ(closing.has_value(), GetParam().ends);
  if (closing) {
    EXPECT_TRUE(allInColour(*closing, GetParam().colour));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VillageEnding,
    ::testing::Values(EndingCase{"esc", kEsc, true, 7, MusicMode::Foreground},
                      EndingCase{"refusal", " y\r", true, 7, MusicMode::Background},
                      EndingCase{"murder", "249", true, 1, MusicMode::Foreground},
                      EndingCase{"acceptance", " n\r", false, 7, MusicMode::Background}),
    [](const auto& info) { return std::string(info.param.name); });

const std::string kAcceptance2 =
    "alive, with the magic gem from the cave, I will reward you greatly.";

struct AnswerCase {
  const char* name;
  std::string typed;
  // True when the program ends instead of the quest being accepted.
  bool refuses;
  std::string answer;
};

class VillageAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(VillageAnswer, OnlyYAloneRefuses) {
  Village village;
  // The blank starts the old man's plea and the last return ends the answer. A case that answers
  // twice carries the return between its answers itself.
  village.host.type(" " + GetParam().typed + "\r");
  escOnClosingScreen(village.host);
  EXPECT_EQ(endsTheProgram([&] { runVillage(village.game); }), GetParam().refuses);
  EXPECT_EQ(village.game.state.questAnswer, GetParam().answer);
  const auto accepted = firstFrame(village.host.frames(), [](const ScreenImage& image) {
    // Every row is searched because a repeated question pushes the later text down.
    for (int row = 1; row <= kScreenRows; ++row) {
      if (rowTrimmed(image, row) == kAcceptance2) return true;
    }
    return false;
  });
  EXPECT_EQ(accepted.has_value(), !GetParam().refuses);
}

// Blanks around the answer are dropped but its case is kept in questAnswer. Only a lone y in
// either case refuses; "yes" and an empty answer accept. A comma makes two values where one is
// wanted, so the question is asked again and only the second answer counts: "Y,N" then "n"
// accepts.
INSTANTIATE_TEST_SUITE_P(Cases, VillageAnswer,
                         ::testing::Values(AnswerCase{"yWithBlanks", " y ", true, "y"},
                                           AnswerCase{"capitalY", "Y", true, "Y"},
                                           AnswerCase{"yes", "yes", false, "yes"},
                                           AnswerCase{"n", "n", false, "n"},
                                           AnswerCase{"empty", "", false, ""},
                                           AnswerCase{"commaAsksAgain", "Y,N\rn", false, "n"},
                                           AnswerCase{"commaThenY", "Y,N\ry", true, "y"}),
                         [](const auto& info) { return std::string(info.param.name); });

// How long the first picture that matches `words` stood before the closing
// screen's first picture replaced it.
Nanos standsBeforeTheClosingScreen(const VirtualHost& host, const Picture& words) {
  const std::vector<Frame>& frames = host.frames();
  const auto shown = firstFrame(frames, words);
  if (!shown) {
    // gtest's ASSERT macros need a function returning void, so the failure is added by hand and 0
    // returned.
    ADD_FAILURE() << "the words never showed";
    return 0;
  }
  // The search starts at the words, so an earlier match cannot make the result negative.
  const auto closing = firstFrame(frames, isClosingScreen, *shown);
  if (!closing) {
    ADD_FAILURE() << "no closing screen followed the words";
    return 0;
  }
  return frames[*closing].at - frames[*shown].at;
}

// The refusal's words can be read: they stand as long as the wrong riddle
// answer's do before the closing screen clears them. The wait queues
// nothing and leaves the music in background mode, so that the closing
// screen's pauses queue behind what is left of the old man's tune.
TEST(Village, RefusalStandsAsLongAsTheWrongAnswerBeforeTheClosingScreen) {
  Village village;
  village.host.type(" y\r");
  escOnClosingScreen(village.host);
  ASSERT_TRUE(endsTheProgram([&] { runVillage(village.game); }));
  const Nanos refusal = standsBeforeTheClosingScreen(village.host, [](const ScreenImage& image) {
    return rowTrimmed(image, 17) ==
           "Warriors with morals as screwed up as yours don't deserve to play this game!";
  });
  EXPECT_EQ(village.game.music().settings().mode, MusicMode::Background);

  // A second, separate game, started directly in the gem chamber to get the time to compare with.
  Story riddles;
  // Answered once the voice's last pause has ended, so that the wrong
  // answer's tune is all that holds its words.
  typeWhenShown(riddles.host, firstRiddle(), "a\r", kAfterTheTune);
  // Typed while the words still stand; the lower bound below shows that it does not cut them
  // short.
  typeWhenShown(riddles.host, wrongAnswer(), kEsc);
  ASSERT_TRUE(endsTheProgram([&] { runGemChamber(riddles.game); }));
  const Nanos wrong = standsBeforeTheClosingScreen(riddles.host, wrongAnswer());

  // Without this bound two equally short times, or two zeros from the helper's failures, would
  // pass the comparison that follows.
  EXPECT_GT(wrong, VirtualHost::seconds(2.5));
  EXPECT_NEAR(static_cast<double>(refusal) / 1e9, static_cast<double>(wrong) / 1e9, 0.01);
}

TEST(Village, DialogueIsWrittenBelowTheOldManAndAsksAfterMostOfTheTune) {
  Village village;
  village.host.typeAt(0, " ");
  // Ten seconds is well after the question appears, so the answers cannot affect the time measured
  // between plea and question.
  village.host.typeAt(VirtualHost::seconds(10), "Y,N\rn\r");
  EXPECT_FALSE(endsTheProgram([&] { runVillage(village.game); }));

  const std::vector<Frame>& frames = village.host.frames();
  const auto question = firstFrame(frames, promptBelow(15, "would you?   (Y/N)"));
  ASSERT_TRUE(question.has_value());
  // Guards the index of the picture before the question.
  ASSERT_GE(*question, 1u);
  // While the tune is fed to the queue, the plea stands below the picture.
  const ScreenImage& plea = frames[*question - 1].image;
  EXPECT_EQ(plea.at(10, 10).code, kHero);
  EXPECT_EQ(plea.at(11, 11).code, kOldMan);
  EXPECT_EQ(rowTrimmed(plea, 12),
            "'Greetings, young warrior! If you hadn't come along I don't know what I");
  EXPECT_EQ(rowTrimmed(plea, 13),
            "would have done. I need your help, you wouldn't refuse to help an old man");
  EXPECT_EQ(rowTrimmed(plea, 14), "");
  EXPECT_NEAR(static_cast<double>(frames[*question].at - frames[*question - 1].at) / 1e9, 4.62,
              0.01);

  const ScreenImage& last = village.host.lastShown();
  EXPECT_EQ(rowTrimmed(last, 15), "? Y,N");
  EXPECT_EQ(rowTrimmed(last, 17), "Redo from start");
  EXPECT_EQ(rowTrimmed(last, 18), "? n");
  EXPECT_EQ(rowTrimmed(last, 19),
            "'Good, go south to the cave of hairy armpits and battle the bats. If you return");
  EXPECT_EQ(rowTrimmed(last, 20), kAcceptance2);
  EXPECT_EQ(village.game.music().settings().mode, MusicMode::Background);
}

TEST(Village, KeyPendingAtTheStartActsOnTheFirstPass) {
  Village village;
  // As the key that ended the title screen's wait stays pending.
  village.console.keySink().keyPressed(characterKey('6'));
  // Adds no key but Esc at 1 ms, so the pending 6 is the only one that can move the hero.
  village.playKeysThenEsc("");
  const std::vector<Frame>& frames = village.host.frames();
  ASSERT_FALSE(frames.empty());
  // The very first picture already has the hero in column 11: the key was acted on before anything
  // was shown.
  EXPECT_TRUE(showsOnly(frames[0].image, {{10, 11, kHero}, {11, 11, kOldMan}}));
}

}  // namespace
}  // namespace brimmel::testing
