// Long runs of the scenes on the virtual host: the closing screen for an hour
// of simulated time, the cave for ten million passes, the village for a
// million keys. Each prints its memory and the wall time of its first and
// last tenth; the tests assert only what a loaded machine cannot change: the
// scene still answers keys at the end, and memory does not keep growing.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/cave.h"
#include "tests/cave_player.h"
#include "tests/soak_meter.h"
#include "tests/story_helpers.h"

namespace brimmel::testing {
namespace {

constexpr Nanos kSecond = 1'000'000'000;

// Memory may grow while a run warms up (the first tenth); past that, only by
// this much. AddressSanitizer holds freed blocks back in a quarantine of up
// to 256 MiB before it reuses them, which a long run fills.
#if defined(__SANITIZE_ADDRESS__)
#define BRIMMEL_SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRIMMEL_SOAK_UNDER_ASAN 1
#endif
#endif
#ifdef BRIMMEL_SOAK_UNDER_ASAN
constexpr std::int64_t kAllowedGrowth = 320LL << 20;
#else
constexpr std::int64_t kAllowedGrowth = 16LL << 20;
#endif

void expectFlatMemory(const SoakMeter& meter) {
  meter.print();
  ASSERT_EQ(meter.tenthsEnded(), 10) << "the run stopped early";
  EXPECT_LE(meter.rssAfterTenth(9) - meter.rssAfterTenth(0), kAllowedGrowth);
}

// Steps go on while nothing sounds, one "p21" pause (57 periods) each, for
// the whole hour; Esc after it still ends the program.
TEST(Soak, ClosingScreenForAnHour) {
  constexpr Nanos kRun = 3600 * kSecond;
  Story story;
  VirtualHost& host = story.host;
  host.recordFrames(false);
  host.recordTones(false);
  SoakMeter meter("closing screen, 1 h simulated", kRun);
  std::int64_t steps = 0;
  host.onShow([&](const ScreenImage& image) {
    meter.progress(host.now());
    if (image.at(1, 28).code == 178) ++steps;  // the figure's head
    return false;
  });
  host.typeAt(kRun, kEsc);
  host.setTimeLimit(kRun + 10 * kSecond);

  EXPECT_THROW(runClosingScreen(story.game), ProgramEnded);
  std::printf("[soak] closing screen: %lld steps\n", static_cast<long long>(steps));
  const double stepsAtPace = static_cast<double>(kRun) / periodsToNanos(57);
  EXPECT_NEAR(static_cast<double>(steps), stepsAtPace, stepsAtPace / 1000);
  expectFlatMemory(meter);
}

// The cave paces its passes, so ten million of them take this long.
constexpr Nanos kTenMillionPasses = 10'000'000LL / kCavePassesPerSecond * kSecond;

// A player kills every bat; each seventh kill wins the cave, and the next
// game begins with another seed. The player never dies.
TEST(Soak, CaveForTenMillionPasses) {
  Story story;
  VirtualHost& host = story.host;
  host.recordFrames(false);
  host.recordTones(false);
  // The village leaves the music in background mode: kills do not wait for
  // their tones.
  story.game.music().playMusic("mb");
  SoakMeter meter("cave, 10 million passes", kTenMillionPasses);
  CavePlayer player(host);
  host.onShow([&](const ScreenImage& image) {
    meter.progress(host.now());
    return player(image);
  });
  host.setTimeLimit(kTenMillionPasses);

  int wins = 0;
  try {
    for (;; ++wins) {
      host.setTimeOfDay({12, wins % 60, wins / 60 % 60, wins % 100});
      runCave(story.game);
    }
  } catch (const SimulationTimeLimit&) {
  }
  meter.progress(host.now());
  std::printf("[soak] cave: %d games won, %lld keys pressed\n", wins, player.presses());
  EXPECT_FALSE(player.closingShown()) << "a bat touched the hero";
  EXPECT_GT(wins, 0);
  expectFlatMemory(meter);
}

// A million keys: walking, swings, coordinates and keys the village ignores,
// the hero kept on rows 1 and 2, away from the old man. Then the space key
// still starts the old man's plea and an answer ends the scene.
constexpr std::int64_t kMillionKeys = 1'000'000;
constexpr Nanos kKeyGap = 1'000'000;

KeyPress villageKey(std::int64_t index) {
  static constexpr std::array kRound = {
      characterKey('6'), characterKey('6'), characterKey('6'), characterKey('9'), characterKey('C'),
      characterKey('2'), characterKey('8'), characterKey('7'), characterKey('x'), characterKey('4'),
      characterKey('c'), characterKey('4'), scanKey(75),       characterKey('4'), scanKey(72),
      characterKey('5'), characterKey('Z'), scanKey(59),
  };
  constexpr std::int64_t kUpToRowOne = 9;
  constexpr std::int64_t kRoundLength = kRound.size();
  // Every hundredth round is a walk against both side bounds instead.
  constexpr std::int64_t kSweepEvery = 100 * kRoundLength;
  constexpr std::int64_t kSweepHalf = 30;
  if (index < kUpToRowOne) return characterKey('8');
  index -= kUpToRowOne;
  const std::int64_t inBlock = index % kSweepEvery;
  if (index / kSweepEvery % 2 == 1 && inBlock < 2 * kSweepHalf) {
    return characterKey(inBlock < kSweepHalf ? '6' : '4');
  }
  return kRound[inBlock % kRoundLength];
}

TEST(Soak, VillageForAMillionKeys) {
  Story story;
  // Where the driver puts the hero before the village begins.
  story.game.state.heroRow = 10;
  story.game.state.heroCol = 10;
  VirtualHost& host = story.host;
  host.recordFrames(false);
  host.recordTones(false);
  SoakMeter meter("village, 1 million keys", kMillionKeys * kKeyGap);
  // Keys are scripted a chunk ahead, so that the script stays small.
  constexpr std::size_t kChunk = 4096;
  std::int64_t scripted = 0;
  const auto feed = [&] {
    for (; scripted < kMillionKeys && host.scriptedKeysLeft() < kChunk; ++scripted) {
      host.pressAt((scripted + 1) * kKeyGap, villageKey(scripted));
    }
  };
  feed();
  bool pleaShown = false;
  host.onShow([&](const ScreenImage& image) {
    meter.progress(host.now());
    feed();
    pleaShown = pleaShown || rowTrimmed(image, 12).starts_with("'Greetings, young warrior!");
    return false;
  });
  host.typeAt((kMillionKeys + 1) * kKeyGap, " n\r");

  runVillage(story.game);
  EXPECT_EQ(scripted, kMillionKeys);
  EXPECT_TRUE(pleaShown);
  EXPECT_EQ(story.game.state.questAnswer, "n");
  expectFlatMemory(meter);
}

}  // namespace
}  // namespace brimmel::testing
