#include "game/cave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/cave_story.h"

namespace brimmel::testing {
namespace {

constexpr unsigned char kHero = kHeroCode;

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

// From noon the first three passes throw 496, 463 and 82; a run stops only
// between bursts, so the cave's dice are compared there with that sequence.
TEST(CaveDice, FromNoon) {
  Cave cave;
  const std::vector<float> dice = cave.dice(3 * kCavePassesPerBurst);
  ASSERT_EQ(std::vector<float>(dice.begin() + 1, dice.begin() + 4),
            (std::vector<float>{496, 463, 82}));
  for (int bursts = 1; bursts <= 3; ++bursts) {
    Cave run;
    EXPECT_EQ(run.run("", bursts * kCavePassesPerBurst), CaveEnd::stillFighting);
    EXPECT_EQ(run.game.state.dice, dice[bursts * kCavePassesPerBurst]) << bursts << " bursts";
  }
}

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
  // Queued on the sixth pass, in the first burst; each lasts 33 periods.
  EXPECT_EQ(VirtualHost::periodsIn(tones[0].at - burstTime(6)), 1);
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
  EXPECT_EQ(VirtualHost::periodsIn(cave.host.tones()[0].at - burstTime(9)), 1);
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
  cave.run(GetParam().keys, GetParam().afterPass);
  const ScreenImage& picture = cave.pictureAfterPass(GetParam().afterPass);
  expectShowsOnly(picture, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CavePicture,
    ::testing::Values(
        CavePictureCase{"start", "", 10, {{20, 10, kHero}}},
        CavePictureCase{"rightSwing", "9", 10, {{20, 10, kHero}, {20, 11, '+'}, {20, 12, '-'}}},
        // The hero's cell stays blank until the next pass draws him; "8" does
        // nothing, so the swing falls on the burst's last pass.
        CavePictureCase{"leftSwing", times(9, "8") + "7", 10, {{20, 8, '-'}, {20, 9, '+'}}},
        CavePictureCase{"leftSwingFromColumn2", "8" + times(8, "4") + "7", 10, {{20, 1, '+'}}},
        CavePictureCase{"leftSwingFromColumn1", times(9, "4") + "7", 20, {{20, 1, kHero}}},
        CavePictureCase{"killClearsTheSword", kToColumn5 + "7", 10, {{20, 5, kHero}}},
        // The step onto column 80 leaves the glyph in column 79 standing.
        CavePictureCase{"stepOntoColumn80", times(70, "6"), 80, {{20, 79, kHero}, {20, 80, kHero}}},
        CavePictureCase{
            "noStepPastColumn80", times(71, "6"), 80, {{20, 79, kHero}, {20, 80, kHero}}},
        // " +-" does not fit in column 80 and goes to the start of row 21.
        CavePictureCase{"rightSwingFromColumn80",
                        times(70, "6") + "9",
                        80,
                        {{20, 80, kHero}, {21, 2, '+'}, {21, 3, '-'}}},
        // From noon, dice 3 on pass 207 shows the bat where it stands and
        // dice 7 on pass 215 moves it one column right.
        CavePictureCase{
            "batShows", "", 210, {{20, 2, ')'}, {20, 3, '0'}, {20, 4, '('}, {20, 10, kHero}}},
        CavePictureCase{
            "batStepsRight", "", 220, {{20, 3, ')'}, {20, 4, '0'}, {20, 5, '('}, {20, 10, kHero}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cave, BatFromTheRightStopsInColumn1) {
  Cave cave;
  cave.host.setTimeOfDay({12, 0, 0, 25});
  // A bat from the right in column 2, as after a long walk: its first two
  // left steps, and no turn before the end of the second one's burst.
  const std::vector<float> dice = cave.dice(100'000);
  const auto first = firstPassWith(dice, {13, 19, 3}, 1);
  ASSERT_TRUE(first && dice[*first] != 3);
  const auto second = firstPassWith(dice, {13, 19, 3}, *first + 1);
  ASSERT_TRUE(second && dice[*second] != 3);
  const auto turn = firstPassWith(dice, {3}, *second);
  ASSERT_TRUE(!turn || *turn > burstEnd(*second)) << "this clock turns the bat too soon";
  // The next pass of the burst draws the hero again.
  ASSERT_NE(*second, burstEnd(*second));
  cave.game.state.batState = 2;
  EXPECT_EQ(cave.run("", *second), CaveEnd::stillFighting);
  EXPECT_EQ(cave.game.state.batCol, 1);
  EXPECT_EQ(cave.game.state.batState, 2);
  EXPECT_TRUE(showsOnly(cave.pictureAfterPass(burstEnd(*second)),
                        {{20, 1, ')'}, {20, 2, '0'}, {20, 3, '('}, {20, 10, kHero}}));
}

}  // namespace
}  // namespace brimmel::testing
