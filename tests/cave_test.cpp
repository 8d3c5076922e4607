#include "game/cave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/scene_endings.h"

namespace brimmel::testing {
namespace {

constexpr Nanos kPass = 1'000'000'000 / kCavePassesPerSecond;
constexpr unsigned char kHero = kHeroCode;

enum class CaveEnd { toGemChamber, programEnded, stillFighting };

// The game as the village hands it to the cave: the old man's tune has left
// the music player in background mode. The clock reads noon unless a test
// sets another time.
struct Cave : Story {
  Cave() {
    game.music().playMusic("mb");
    host.setTimeOfDay({12, 0, 0, 0});
  }

  // Runs the cave with `keys` pending from the first pass on, one taken per
  // pass, for at most `passes` passes.
  // A bat touch ends the program at once through Esc in the closing screen,
  // unless the test types its own Esc.
  CaveEnd run(const std::string& keys, long long passes, bool escOnClosing = true) {
    host.typeAt(0, keys);
    if (escOnClosing) escOnClosingScreen(host);
    host.setTimeLimit(passes * kPass + kPass / 2);
    try {
      runCave(game);
    } catch (const ProgramEnded&) {
      return CaveEnd::programEnded;
    } catch (const SimulationTimeLimit&) {
      return CaveEnd::stillFighting;
    }
    return CaveEnd::toGemChamber;
  }

  // The picture that stood after the pass `pass` had drawn.
  const ScreenImage& pictureAfterPass(long long pass) const {
    const Frame* shown = nullptr;
    for (const Frame& frame : host.frames()) {
      if (frame.at <= pass * kPass) shown = &frame;
    }
    EXPECT_NE(shown, nullptr);
    return shown->image;
  }
};

std::string times(int count, const std::string& key) {
  std::string keys;
  for (int i = 0; i < count; ++i)
    keys += key;
  return keys;
}

struct TimeCase {
  LocalTime time;
  float seconds;
};

class CaveTimeOfDay : public ::testing::TestWithParam<TimeCase> {};

TEST_P(CaveTimeOfDay, SecondsSinceMidnightToTheHundredth) {
  Story story;
  story.host.setTimeOfDay(GetParam().time);
  EXPECT_EQ(timeOfDay(story.console), GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(Cases, CaveTimeOfDay,
                         ::testing::Values(TimeCase{{0, 0, 0, 0}, 0.0f},
                                           TimeCase{{12, 0, 0, 0}, 43200.0f},
                                           TimeCase{{1, 2, 3, 4}, 3723.04f},
                                           TimeCase{{23, 59, 59, 99}, 86399.99f}));

struct DiceCase {
  long long pass;
  float dice;
};

class CaveDice : public ::testing::TestWithParam<DiceCase> {};

TEST_P(CaveDice, FromNoon) {
  Cave cave;
  EXPECT_EQ(cave.run("", GetParam().pass), CaveEnd::stillFighting);
  EXPECT_EQ(cave.game.state.dice, GetParam().dice);
}

INSTANTIATE_TEST_SUITE_P(Cases, CaveDice,
                         ::testing::Values(DiceCase{1, 496}, DiceCase{2, 463}, DiceCase{3, 82}));

TEST(Cave, DrawsOneRandomNumberAPassAtItsFixedRate) {
  Cave cave;
  EXPECT_EQ(cave.run("", kCavePassesPerSecond), CaveEnd::stillFighting);
  RandomGenerator expected;
  expected.randomize(43200.0);
  for (int pass = 0; pass < kCavePassesPerSecond; ++pass)
    expected.randomUnit();
  EXPECT_EQ(cave.game.random.seed(), expected.seed());
}

struct FightCase {
  const char* name;
  std::string keys;
  CaveEnd end;
  float batsLeft;
  float heroCol;
};

class CaveFight : public ::testing::TestWithParam<FightCase> {};

// Up to pass 200 no noon dice brings a bat, so the keys alone decide.
TEST_P(CaveFight, KeysDecide) {
  Cave cave;
  EXPECT_EQ(cave.run(GetParam().keys, 200), GetParam().end);
  EXPECT_EQ(cave.game.state.batsLeft, GetParam().batsLeft);
  EXPECT_EQ(cave.game.state.heroCol, GetParam().heroCol);
}

const std::string kToColumn5 = times(5, "4");
const std::string kKillThenToColumn4 = kToColumn5 + "7" + "4";

INSTANTIATE_TEST_SUITE_P(
    Cases, CaveFight,
    ::testing::Values(
        FightCase{"nothingHappens", "", CaveEnd::stillFighting, 7, 10},
        // The unseen bat stands in column 2 from the start.
        FightCase{"deathInColumn2", times(8, "4"), CaveEnd::programEnded, 7, 2},
        FightCase{"safeInTheBatsSecondCell", times(7, "4"), CaveEnd::stillFighting, 7, 3},
        FightCase{"rightSwingFromColumn1Kills", times(9, "4") + "9" + "6", CaveEnd::stillFighting,
                  6, 2},
        // After a kill the next bat waits unseen in column 1.
        FightCase{"killFromColumn1ThenDeathThere", times(9, "4") + "9", CaveEnd::programEnded, 6,
                  1},
        FightCase{"leftSwingFromColumn5Kills", kToColumn5 + "7", CaveEnd::stillFighting, 6, 5},
        FightCase{"leftSwingFromColumn4Misses", times(6, "4") + "7", CaveEnd::stillFighting, 7, 4},
        FightCase{"sixKills", kKillThenToColumn4 + times(5, "7"), CaveEnd::stillFighting, 1, 4},
        FightCase{"sevenKills", kKillThenToColumn4 + times(6, "7"), CaveEnd::toGemChamber, 0, 4},
        FightCase{"eighthKillRightAfterTheSeventh", kKillThenToColumn4 + times(7, "7"),
                  CaveEnd::toGemChamber, -1, 4},
        FightCase{"noStepPastColumn1", times(12, "4") + "66", CaveEnd::stillFighting, 7, 3},
        FightCase{"otherKeysDoNothing", kEsc + "82 C", CaveEnd::stillFighting, 7, 10}),
    [](const auto& info) { return std::string(info.param.name); });

std::vector<std::uint32_t> tonesHeard(const VirtualHost& host) {
  std::vector<std::uint32_t> heard;
  for (const ToneChange& change : host.tones()) {
    if (change.frequency != 0) heard.push_back(change.frequency);
  }
  return heard;
}

TEST(Cave, KillSoundsThreeTonesOfOneTickWhileThePassesGoOn) {
  Cave cave;
  // Until pass 1000 the bat that comes after the kill never reaches column 5.
  EXPECT_EQ(cave.run(kToColumn5 + "7", 1000), CaveEnd::stillFighting);
  EXPECT_EQ(tonesHeard(cave.host), (std::vector<std::uint32_t>{39, 54, 40}));
  const std::vector<ToneChange>& tones = cave.host.tones();
  ASSERT_EQ(tones.size(), 4u);
  // Queued on the sixth pass; each lasts 33 periods.
  EXPECT_EQ(VirtualHost::periodsIn(tones[0].at - 6 * kPass), 1);
  EXPECT_EQ(VirtualHost::periodsIn(tones[1].at - tones[0].at), 33);
  EXPECT_EQ(VirtualHost::periodsIn(tones[2].at - tones[1].at), 33);
}

TEST(Cave, BatTouchEndsInTheClosingScreenInColourSevenWithBackgroundPauses) {
  Cave cave;
  cave.host.typeAt(VirtualHost::seconds(1), kEsc);
  EXPECT_EQ(cave.run(times(8, "4"), 10'000, false), CaveEnd::programEnded);
  const auto closing = firstClosingPicture(cave.host);
  ASSERT_TRUE(closing.has_value());
  EXPECT_TRUE(allInColour(*closing, 7));
  EXPECT_EQ(cave.game.music().settings().mode, MusicMode::Background);
  // The same three tones as a kill, on the first pass without a key.
  EXPECT_EQ(tonesHeard(cave.host), (std::vector<std::uint32_t>{39, 54, 40}));
  ASSERT_FALSE(cave.host.tones().empty());
  EXPECT_EQ(VirtualHost::periodsIn(cave.host.tones()[0].at - 9 * kPass), 1);
}

struct CavePictureCase {
  const char* name;
  std::string keys;
  long long afterPass;
  std::vector<Placed> shown;
};

class CavePicture : public ::testing::TestWithParam<CavePictureCase> {};

TEST_P(CavePicture, ShowsOnlyTheseGlyphs) {
  Cave cave;
  cave.run(GetParam().keys, GetParam().afterPass + 1);
  const ScreenImage& picture = cave.pictureAfterPass(GetParam().afterPass);
  expectShowsOnly(picture, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CavePicture,
    ::testing::Values(
        CavePictureCase{"start", "", 1, {{20, 10, kHero}}},
        CavePictureCase{"rightSwing", "9", 2, {{20, 10, kHero}, {20, 11, '+'}, {20, 12, '-'}}},
        // The hero's cell stays blank until the next pass draws him.
        CavePictureCase{"leftSwing", "7", 1, {{20, 8, '-'}, {20, 9, '+'}}},
        CavePictureCase{"leftSwingFromColumn2", times(8, "4") + "7", 9, {{20, 1, '+'}}},
        CavePictureCase{"leftSwingFromColumn1", times(9, "4") + "7", 11, {{20, 1, kHero}}},
        CavePictureCase{"killClearsTheSword", kToColumn5 + "7", 7, {{20, 5, kHero}}},
        // The step onto column 80 leaves the glyph in column 79 standing.
        CavePictureCase{"stepOntoColumn80", times(70, "6"), 71, {{20, 79, kHero}, {20, 80, kHero}}},
        CavePictureCase{
            "noStepPastColumn80", times(71, "6"), 72, {{20, 79, kHero}, {20, 80, kHero}}},
        // " +-" does not fit in column 80 and goes to the start of row 21.
        CavePictureCase{"rightSwingFromColumn80",
                        times(70, "6") + "9",
                        72,
                        {{20, 80, kHero}, {21, 2, '+'}, {21, 3, '-'}}},
        // From noon, dice 3 on pass 207 shows the bat where it stands and
        // dice 7 on pass 215 moves it one column right.
        CavePictureCase{
            "batShows", "", 208, {{20, 2, ')'}, {20, 3, '0'}, {20, 4, '('}, {20, 10, kHero}}},
        CavePictureCase{
            "batStepsRight", "", 216, {{20, 3, ')'}, {20, 4, '0'}, {20, 5, '('}, {20, 10, kHero}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first two passes on which a bat from the right steps left, before any
// pass turns it round, for the generator seeded from `seconds`.
std::vector<long long> leftStepsBeforeATurn(float seconds) {
  RandomGenerator generator;
  generator.randomize(seconds);
  std::vector<long long> steps;
  for (long long pass = 1; steps.size() < 2 && pass < 100'000; ++pass) {
    const float dice = std::floor(generator.randomUnit() * 900.0f) + 1;
    if (dice == 3) break;
    if (dice == 13 || dice == 19) steps.push_back(pass);
  }
  return steps;
}

TEST(Cave, BatFromTheRightStopsInColumn1) {
  Cave cave;
  cave.host.setTimeOfDay({12, 0, 0, 25});
  const std::vector<long long> steps = leftStepsBeforeATurn(timeOfDay(cave.console));
  ASSERT_EQ(steps.size(), 2u) << "this clock gives no two left steps in a row";
  // A bat from the right in column 2, as after a long walk.
  cave.game.state.batState = 2;
  EXPECT_EQ(cave.run("", steps[1]), CaveEnd::stillFighting);
  EXPECT_EQ(cave.game.state.batCol, 1);
  EXPECT_EQ(cave.game.state.batState, 2);
  EXPECT_TRUE(
      showsOnly(cave.pictureAfterPass(steps[1]), {{20, 1, ')'}, {20, 2, '0'}, {20, 3, '('}}));
}

}  // namespace
}  // namespace brimmel::testing
