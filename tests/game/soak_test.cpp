// Long runs of the scenes on the virtual host: the closing screen for an hour
// of simulated time, the cave for ten million passes, the village for a
// million keys (shorter under a sanitizer). Each prints its memory and the
// wall time of its first and last tenth; the tests assert only what a loaded
// machine cannot change: the scene still answers keys at the end, and memory
// does not keep growing.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/cave.h"
#include "tests/support/cave_player.h"
#include "tests/support/sanitizer_build.h"
#include "tests/support/soak_meter.h"
#include "tests/support/story_helpers.h"

#ifdef BRIMMEL_UNDER_ASAN
// AddressSanitizer holds freed blocks back from reuse in a quarantine of up
// to 256 MiB, which a long run fills: resident memory would show that rather
// than what the program keeps. A small one still catches a use after free.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=4";
}
#endif

namespace brimmel::testing {
namespace {

constexpr Nanos kSecond = 1'000'000'000;

// Memory may grow while a run warms up (its first tenth); past that, only by
// this much.
constexpr std::int64_t kAllowedGrowth = 16LL << 20;

// A cave pass costs some twenty times as much under AddressSanitizer and a
// hundred times under ThreadSanitizer (a Debug build, measured); the cave and
// the village then run shorter, which still takes each through every path
// many thousand times.
#if defined(BRIMMEL_UNDER_TSAN)
constexpr std::int64_t kShortenedBy = 100;
#elif defined(BRIMMEL_UNDER_ASAN)
constexpr std::int64_t kShortenedBy = 10;
#else
constexpr std::int64_t kShortenedBy = 1;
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
constexpr std::int64_t kCavePasses = 10'000'000 / kShortenedBy;
constexpr Nanos kCaveRun = kCavePasses / kCavePassesPerSecond * kSecond;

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
  SoakMeter meter("cave, " + std::to_string(kCavePasses) + " passes", kCaveRun);
  CavePlayer player(host);
  host.onShow([&](const ScreenImage& image) {
    meter.progress(host.now());
    return player(image);
  });
  host.setTimeLimit(kCaveRun);

  int wins = 0;
  int winsBeforeLastTenth = 0;
  try {
    for (;;) {
      host.setTimeOfDay({12, wins % 60, wins / 60 % 60, wins % 100});
      runCave(story.game);
      ++wins;
      if (meter.tenthsEnded() < 9) winsBeforeLastTenth = wins;
    }
  } catch (const SimulationTimeLimit&) {
  }
  meter.progress(host.now());
  std::printf("[soak] cave: %d games won, %lld keys pressed\n", wins, player.presses());
  EXPECT_FALSE(player.closingShown()) << "a bat touched the hero";
  EXPECT_GT(wins, winsBeforeLastTenth) << "no cave won in the last tenth";
  expectFlatMemory(meter);
}

// A million keys: walking, swings, coordinates and keys the village ignores,
// the hero kept on rows 1 and 2, away from the old man. Then the space key
// still starts the old man's plea and an answer ends the scene.
constexpr std::int64_t kVillageKeys = 1'000'000 / kShortenedBy;
constexpr Nanos kKeyGap = 1'000'000;

KeyPress villageKey(std::int64_t index) {
  static constexpr std::array kRound = {
      characterKey('6'),       characterKey('6'),     characterKey('6'),     characterKey('9'),
      characterKey('C'),       characterKey('2'),     characterKey('8'),     characterKey('7'),
      characterKey('x'),       characterKey('4'),     characterKey('c'),     characterKey('4'),
      scanKey(ScanCode::left), characterKey('4'),     scanKey(ScanCode::up), characterKey('5'),
      characterKey('Z'),       scanKey(ScanCode::f1),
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
  SoakMeter meter("village, " + std::to_string(kVillageKeys) + " keys", kVillageKeys * kKeyGap);
  // Keys are scripted a chunk ahead, so that the script stays small.
  constexpr std::size_t kChunk = 4096;
  std::int64_t scripted = 0;
  const auto feed = [&] {
    for (; scripted < kVillageKeys && host.scriptedKeysLeft() < kChunk; ++scripted) {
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
  host.typeAt((kVillageKeys + 1) * kKeyGap, " n\r");

  runVillage(story.game);
  EXPECT_EQ(scripted, kVillageKeys);
  EXPECT_TRUE(pleaShown);
  EXPECT_EQ(story.game.state.questAnswer, "n");
  expectFlatMemory(meter);
}

}  // namespace
}  // namespace brimmel::testing
