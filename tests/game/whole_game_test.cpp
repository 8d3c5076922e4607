#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/winning_game.h"

namespace brimmel::testing {
namespace {

class WinningGame : public ::testing::Test {
 protected:
  void SetUp() override {
    scriptTheWinningGame(vc.host);
    try {
      runGame(vc.console);
    } catch (const ProgramEnded& end) {
      ended = end;
    }
  }

  std::optional<std::size_t> find(const Picture& match, std::size_t from = 0) {
    return firstFrame(vc.host.frames(), match, from);
  }

  VirtualConsole vc;
  std::optional<ProgramEnded> ended;
};

TEST_F(WinningGame, RunsFromTheLogoToTheEndThroughEveryScene) {
  ASSERT_TRUE(ended.has_value());
  EXPECT_EQ(ended->status, 0);
  EXPECT_EQ(vc.host.scriptedKeysLeft(), 0u);

  const std::vector<std::pair<const char*, Picture>> scenes{
      {"logo", [](const ScreenImage& image) { return rowTrimmed(image, 1) == "D"; }},
      {"title", isTitle},
      {"commands", showsCommands},
      {"plea", showsPlea},
      {"question", questionAsked},
      {"cave", caveBegins},
      {"walk", walkBegins},
      {"first riddle", firstRiddle()},
      {"second riddle", secondRiddle()},
      {"third riddle", thirdRiddle()},
      {"blessing", blessing()},
      {"thanks", thanked},
      {"farewell", farewell},
  };
  std::size_t from = 0;
  for (const auto& [name, match] : scenes) {
    const auto at = find(match, from);
    ASSERT_TRUE(at.has_value()) << name << " not shown after picture " << from;
    from = *at;
  }
  // Seven kills, each with its cry of three tones ending in 40 Hz.
  int cries = 0;
  for (const ToneChange& change : vc.host.tones())
    cries += change.frequency == 40 ? 1 : 0;
  EXPECT_EQ(cries, 7);
  EXPECT_FALSE(find(closingFigure).has_value());
  EXPECT_FALSE(find(wrongAnswer()).has_value());
}

TEST_F(WinningGame, FarewellStaysOnTheScreenAndTheTunesLastNoteIsNeverStarted) {
  ASSERT_TRUE(ended.has_value());
  const ScreenImage& last = vc.host.lastShown();
  EXPECT_EQ(rowsOf(last), (std::vector<std::string>{
                              "The brave warrior walks off into the sunset, seeking the next great",
                              "challenge."}));

  const auto at = find(farewell);
  ASSERT_TRUE(at.has_value());
  int notesStarted = 0;
  for (const ToneChange& change : vc.host.tones()) {
    if (change.at >= vc.host.frames()[*at].at && change.frequency != 0) ++notesStarted;
  }
  // Of the tune's 102 notes.
  EXPECT_EQ(notesStarted, 101);
  EXPECT_EQ(vc.host.tones().back().frequency, 0u);
}

TEST_F(WinningGame, FirstWalkFrameStandsWhileTheCavesLastTonesSound) {
  const std::vector<Frame>& frames = vc.host.frames();
  const auto walk = find(walkBegins);
  ASSERT_TRUE(walk.has_value());
  // Drawn over the cave's last picture: the kill cleared the swing, and the
  // last pass drew the hero again in column 4.
  EXPECT_EQ(frames[*walk].image.at(20, 4).code, kHeroCode);

  // The seventh kill's cry, queued behind the rest of the old man's tune:
  // its last tone, and the pause that follows it.
  const std::vector<ToneChange>& tones = vc.host.tones();
  ASSERT_LT(*walk + 1, frames.size());
  std::size_t lastCry = tones.size();
  for (std::size_t i = 0; i < tones.size() && tones[i].at < frames[*walk + 1].at; ++i) {
    if (tones[i].frequency == 40) lastCry = i;
  }
  ASSERT_LT(lastCry + 1, tones.size());
  // The next picture comes in the cry's last period.
  EXPECT_EQ(VirtualHost::periodsIn(tones[lastCry + 1].at - frames[*walk + 1].at), 1);
}

// The game starts the flash's colour at 1, so that the gem shows in each
// colour from 1 to 11, once.
TEST_F(WinningGame, GemFlashesInColoursOneToEleven) {
  std::vector<int> colours;
  for (const Frame& frame : vc.host.frames()) {
    if (gemLifted(frame.image)) colours.push_back(foregroundOf(frame.image.at(19, 21).attribute));
  }
  EXPECT_EQ(colours, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(WinningGame, EverythingFromTheVoiceToTheEndIsInColourEleven) {
  const std::vector<Frame>& frames = vc.host.frames();
  const auto who = find(
      [](const ScreenImage& image) { return rowsOf(image) == std::vector<std::string>{"WHO"}; });
  ASSERT_TRUE(who.has_value());
  for (std::size_t i = *who; i < frames.size(); ++i) {
    EXPECT_TRUE(allInColour(frames[i].image, 11)) << "picture " << i;
  }
}

TEST_F(WinningGame, KeyThatEndedTheBlessingDoesNotEndTheThanks) {
  const auto thanks = find(thanked);
  ASSERT_TRUE(thanks.has_value());
  const std::vector<Frame>& frames = vc.host.frames();
  ASSERT_LT(*thanks + 1, frames.size());
  EXPECT_TRUE(farewell(frames[*thanks + 1].image));
  EXPECT_EQ(frames[*thanks + 1].at - frames[*thanks].at, kThanksRead);
}

// Row 25 is never written, so a terminal of 24 rows shows the whole game:
// every picture keeps it blank on black. The first picture that does not.
std::optional<std::size_t> firstWithBottomRowUsed(const std::vector<Frame>& frames) {
  return firstFrame(frames, [](const ScreenImage& image) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = image.at(kScreenRows, column);
      if (cell.code != ' ' || backgroundOf(cell.attribute) != 0) return true;
    }
    return false;
  });
}

TEST_F(WinningGame, NeverUsesTheBottomRow) {
  ASSERT_TRUE(ended.has_value());
  const auto used = firstWithBottomRowUsed(vc.host.frames());
  EXPECT_FALSE(used.has_value()) << "picture " << *used << " of " << vc.host.frames().size()
                                 << ": \"" << rowTrimmed(vc.host.frames()[*used].image, kScreenRows)
                                 << '"';
}

bool pushEscRises(const ScreenImage& image) {
  return showsAt(image, 21, 25, "Push Esc");
}

// An early ending: the keys that lead to it, and a picture shown on its way.
struct EarlyEnding {
  const char* name;
  std::function<void(VirtualHost&)> script;
  Picture sign;
};

class EarlyEndings : public ::testing::TestWithParam<EarlyEnding> {};

// Each ending's pictures, and the closing screen's through all three
// messages and a second "Push Esc", then Esc.
TEST_P(EarlyEndings, NeverUseTheBottomRow) {
  VirtualConsole vc;
  GetParam().script(vc.host);
  int pushEscRisen = 0;
  vc.host.onShow([&](const ScreenImage& image) {
    if (!pushEscRises(image) || ++pushEscRisen < 2) return false;
    vc.host.type(kEsc);
    return true;
  });
  EXPECT_THROW(runGame(vc.console), ProgramEnded);

  const std::vector<Frame>& frames = vc.host.frames();
  const auto sign = firstFrame(frames, GetParam().sign);
  ASSERT_TRUE(sign.has_value()) << "the ending was not reached";
  EXPECT_TRUE(firstFrame(frames, closingFigure, *sign).has_value());
  EXPECT_EQ(pushEscRisen, 2);
  const auto used = firstWithBottomRowUsed(frames);
  EXPECT_FALSE(used.has_value()) << "picture " << *used << " of " << frames.size() << ": \""
                                 << rowTrimmed(frames[*used].image, kScreenRows) << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Endings, EarlyEndings,
    ::testing::Values(EarlyEnding{"escInTheVillage",
                                  [](VirtualHost& host) {
                                    host.typeAt(0, "x");
                                    typeWhenShown(host, isTitle, kEsc);
                                  },
                                  closingFigure},
                      EarlyEnding{"refusal",
                                  [](VirtualHost& host) {
                                    host.typeAt(0, "x");
                                    typeWhenShown(host, isTitle, " ");
                                    typeWhenShown(host, questionAsked, "y\r");
                                  },
                                  questionAsked},
                      // Down to the old man's row, one step left, and the right swing's
                      // tip lands on him.
                      EarlyEnding{"murder",
                                  [](VirtualHost& host) {
                                    host.typeAt(0, "x");
                                    typeWhenShown(host, isTitle, "249");
                                  },
                                  // The murder text, written before the murder tune.
                                  [](const ScreenImage& image) {
                                    return showsAt(image, 1, 1, "For murdering an old defensless");
                                  }},
                      // The hero waits in the cave until the first bat reaches him.
                      EarlyEnding{"batTouch",
                                  [](VirtualHost& host) {
                                    host.typeAt(0, "x");
                                    typeWhenShown(host, isTitle, " ");
                                    typeWhenShown(host, questionAsked, "n\r");
                                  },
                                  caveBegins},
                      EarlyEnding{"wrongAnswer",
                                  [](VirtualHost& host) {
                                    scriptThroughTheCave(host);
                                    typeWhenShown(host, firstRiddle(), "d\r");
                                    typeWhenShown(host, secondRiddle(), "c\r");
                                    typeWhenShown(host, thirdRiddle(), "a\r");
                                  },
                                  wrongAnswer()}),
    [](const auto& info) { return std::string(info.param.name); });

// The title's key is the first the village reads; a second key typed
// during the logo is read before it.
struct VillageStartCase {
  const char* name;
  std::string logoKeys;
  std::string titleKey;
  Picture next;  // the picture after the title
};

class KeysIntoTheVillage : public ::testing::TestWithParam<VillageStartCase> {};

TEST_P(KeysIntoTheVillage, AreActedOnByItsFirstPasses) {
  VirtualConsole vc;
  vc.host.typeAt(0, GetParam().logoKeys);
  typeWhenShown(vc.host, isTitle, GetParam().titleKey);
  // Whatever follows, the game is left through the closing screen.
  typeWhenShown(vc.host, closingFigure, kEsc);
  typeWhenShown(vc.host, questionAsked, "y\r");
  const Picture heroMoved = [](const ScreenImage& image) {
    return showsOnly(image, {{10, 11, kHeroCode}, {11, 11, kOldManCode}});
  };
  typeWhenShown(vc.host, heroMoved, kEsc);
  EXPECT_THROW(runGame(vc.console), ProgramEnded);

  const auto title = firstFrame(vc.host.frames(), isTitle);
  ASSERT_TRUE(title.has_value());
  ASSERT_LT(*title + 1, vc.host.frames().size());
  EXPECT_TRUE(GetParam().next(vc.host.frames()[*title + 1].image));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeysIntoTheVillage,
    ::testing::Values(
        VillageStartCase{"escLeavesAtOnce", "x", kEsc, closingFigure},
        VillageStartCase{"spaceTalksAtOnce", "x", " ",
                         [](const ScreenImage& image) {
                           return showsPlea(image) && image.at(10, 10).code == kHeroCode;
                         }},
        VillageStartCase{"sixStepsAtOnce", "x", "6",
                         [](const ScreenImage& image) {
                           return showsOnly(image, {{10, 11, kHeroCode}, {11, 11, kOldManCode}});
                         }},
        VillageStartCase{"secondLogoKeyFirst", "x6", " ",
                         [](const ScreenImage& image) {
                           return showsPlea(image) && image.at(10, 11).code == kHeroCode;
                         }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brimmel::testing
