// The bat from the right and what the screen shows of a bat: each case picks
// a time of day whose dice bring the events it needs, with no other event in
// the bursts it looks at.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/cave_story.h"

namespace brimmel::testing {
namespace {

constexpr unsigned char kHero = kHeroCode;
constexpr long long kBurst = kCavePassesPerBurst;
// Long enough for a bat to enter, step and turn on most clocks' dice.
constexpr long long kSearchedPasses = 20'000;

using Dice = std::vector<float>;
using Pass = std::optional<long long>;

// Sets the cave's clock to the first time of day from noon on whose dice fit
// `fits`, and returns those dice.
template <class Fits>
Dice clockWhoseDice(Cave& cave, Fits fits) {
  for (int second = 0; second < 3600; ++second) {
    for (int hundredth = 0; hundredth < 100; ++hundredth) {
      cave.host.setTimeOfDay({12, second / 60, second % 60, hundredth});
      Dice dice = cave.dice(kSearchedPasses);
      if (fits(dice)) return dice;
    }
  }
  ADD_FAILURE() << "no time of day gives these dice";
  return Dice(kSearchedPasses + 1, 0);
}

// No dice of `values` after `pass` up to the end of the `bursts`-th burst
// from the one that runs it.
bool quietAfter(const Dice& dice, long long pass, std::initializer_list<float> values,
                long long bursts = 1) {
  const Pass next = firstPassWith(dice, values, pass + 1);
  return !next || *next > burstEnd(pass) + (bursts - 1) * kBurst;
}

// The pass on which a bat enters from the right (dice 33 before any 3), and
// the pass of its first step left, each alone in its burst.
struct Entry {
  long long enters = 0;
  long long steps = 0;
};
std::optional<Entry> entryAndStep(const Dice& dice, std::initializer_list<float> stepDice) {
  const Pass enters = firstPassWith(dice, {3, 33}, 1);
  if (!enters || dice[*enters] != 33 || !quietAfter(dice, *enters, {3, 13, 19})) return {};
  const Pass steps = firstPassWith(dice, {3, 13, 19}, *enters + 1);
  if (!steps || dice[*steps] == 3 || !quietAfter(dice, *steps, {3, 13, 19})) return {};
  for (float value : stepDice) {
    if (dice[*steps] == value) return Entry{*enters, *steps};
  }
  return {};
}

bool showsBatAt(const ScreenImage& picture, int column) {
  return showsAt(picture, 20, column, ")0(");
}

int batsShown(const ScreenImage& picture) {
  int bats = 0;
  for (const Cell& cell : picture.cells)
    bats += cell.code == ')' ? 1 : 0;
  return bats;
}

class RightBatSteps : public ::testing::TestWithParam<float> {};

// It enters unseen in column 60, and each step left clears the screen and
// draws it one column further left.
TEST_P(RightBatSteps, EntersUnseenInColumn60AndStepsLeftInSight) {
  Cave cave;
  std::optional<Entry> entry;
  clockWhoseDice(cave, [&](const Dice& dice) {
    entry = entryAndStep(dice, {GetParam()});
    return entry && entry->steps != burstEnd(entry->steps);
  });
  ASSERT_TRUE(entry);
  EXPECT_EQ(cave.run("", entry->steps), CaveEnd::stillFighting);
  EXPECT_TRUE(showsOnly(cave.pictureAfterPass(burstEnd(entry->enters)), {{20, 10, kHero}}));
  EXPECT_EQ(cave.game.state.batState, 2);
  EXPECT_EQ(cave.game.state.batCol, 59);
  EXPECT_TRUE(showsOnly(cave.pictureAfterPass(burstEnd(entry->steps)),
                        {{20, 59, ')'}, {20, 60, '0'}, {20, 61, '('}, {20, 10, kHero}}));
}

INSTANTIATE_TEST_SUITE_P(StepDice, RightBatSteps, ::testing::Values(13.0f, 19.0f));

// Unseen, it already has its column: a hero standing in column 60 dies on the
// pass of the entry.
TEST(RightBat, TouchesAHeroInColumn60OnItsEntry) {
  Cave cave;
  const std::string toColumn60 = times(50, "6");
  // The passes that take a key have no random events.
  const long long firstFree = static_cast<long long>(toColumn60.size()) + 1;
  Pass enters;
  clockWhoseDice(cave, [&](const Dice& thrown) {
    enters = firstPassWith(thrown, {3, 33}, firstFree);
    return enters && thrown[*enters] == 33;
  });
  ASSERT_TRUE(enters);
  // Long enough for the closing screen, whose Esc ends the run, to show.
  EXPECT_EQ(cave.run(toColumn60, *enters + 10 * kBurst), CaveEnd::programEnded);
  ASSERT_FALSE(cave.host.tones().empty());
  EXPECT_EQ(VirtualHost::periodsIn(cave.host.tones()[0].at - burstTime(*enters)), 1);
  EXPECT_EQ(cave.game.state.heroCol, 60);
}

// Dice 3 draws a bat from the right where it stands and turns it: from then
// on dice 7 moves it right.
TEST(RightBat, Dice3TurnsItRound) {
  Cave cave;
  std::optional<Entry> entry;
  Pass turns;
  Pass stepsRight;
  clockWhoseDice(cave, [&](const Dice& dice) {
    entry = entryAndStep(dice, {13, 19});
    if (!entry) return false;
    turns = firstPassWith(dice, {3, 13, 19}, entry->steps + 1);
    if (!turns || dice[*turns] != 3 || !quietAfter(dice, *turns, {3, 7})) return false;
    stepsRight = firstPassWith(dice, {3, 7}, *turns + 1);
    return stepsRight && dice[*stepsRight] == 7 && quietAfter(dice, *stepsRight, {3, 7});
  });
  ASSERT_TRUE(stepsRight);
  EXPECT_EQ(cave.run("", *stepsRight), CaveEnd::stillFighting);
  EXPECT_TRUE(showsBatAt(cave.pictureAfterPass(burstEnd(*turns)), 59));
  EXPECT_EQ(cave.game.state.batState, 1);
  EXPECT_EQ(cave.game.state.batCol, 60);
  EXPECT_TRUE(showsBatAt(cave.pictureAfterPass(burstEnd(*stepsRight)), 60));
}

// A step or a swing of the hero clears the screen; only a bat from the left
// is drawn again, and an unseen bat from the right keeps its column.
struct HeroKeyCase {
  std::string name;
  std::string key;
  bool batFromLeft;
  std::vector<Placed> hero;  // the hero and his sword after the key's burst
};

class BatAfterHeroKey : public ::testing::TestWithParam<HeroKeyCase> {};

TEST_P(BatAfterHeroKey, ShowsOnlyABatFromTheLeft) {
  const HeroKeyCase& c = GetParam();
  Cave cave;
  long long batSeen = 0;
  clockWhoseDice(cave, [&](const Dice& dice) {
    if (c.batFromLeft) {
      const Pass shows = firstPassWith(dice, {3, 33}, 1);
      if (!shows || dice[*shows] != 3 || !quietAfter(dice, *shows, {3, 7}, 2)) return false;
      batSeen = *shows;
      return true;
    }
    const std::optional<Entry> entry = entryAndStep(dice, {13, 19});
    if (!entry || !quietAfter(dice, entry->steps, {3, 13, 19}, 2)) return false;
    batSeen = entry->steps;
    return true;
  });
  const float batCol = c.batFromLeft ? 2 : 59;
  // The key is taken by the first pass of the burst after the bat was seen.
  cave.host.typeAt(burstTime(batSeen) + 1, c.key);
  const long long keyBurstEnd = burstEnd(batSeen) + kBurst;
  EXPECT_EQ(cave.run("", keyBurstEnd), CaveEnd::stillFighting);
  ASSERT_TRUE(showsBatAt(cave.pictureAfterPass(burstEnd(batSeen)), static_cast<int>(batCol)));

  const ScreenImage& picture = cave.pictureAfterPass(keyBurstEnd);
  EXPECT_EQ(showsBatAt(picture, static_cast<int>(batCol)), c.batFromLeft);
  EXPECT_EQ(batsShown(picture), c.batFromLeft ? 1 : 0);
  for (const Placed& placed : c.hero) {
    EXPECT_EQ(picture.at(placed.row, placed.column).code, placed.code)
        << "row " << placed.row << ", column " << placed.column;
  }
  EXPECT_EQ(cave.game.state.batCol, batCol);
}

std::vector<HeroKeyCase> heroKeyCases() {
  std::vector<HeroKeyCase> cases;
  for (bool fromLeft : {true, false}) {
    const std::string side = fromLeft ? "FromLeft" : "FromRight";
    cases.push_back({"stepLeft" + side, "4", fromLeft, {{20, 9, kHero}}});
    cases.push_back({"stepRight" + side, "6", fromLeft, {{20, 11, kHero}}});
    cases.push_back(
        {"rightSwing" + side, "9", fromLeft, {{20, 10, kHero}, {20, 11, '+'}, {20, 12, '-'}}});
    cases.push_back(
        {"leftSwing" + side, "7", fromLeft, {{20, 8, '-'}, {20, 9, '+'}, {20, 10, kHero}}});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, BatAfterHeroKey, ::testing::ValuesIn(heroKeyCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace brimmel::testing
