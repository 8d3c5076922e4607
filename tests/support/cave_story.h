#pragma once

// Shared by the cave tests: the cave as the village hands it over, run for a
// number of passes on the virtual host, and the dice that a time of day gives.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "game/cave.h"
#include "tests/support/scene_endings.h"

namespace brimmel::testing {

inline constexpr Nanos kPass = 1'000'000'000 / kCavePassesPerSecond;

// The last pass of the burst that runs pass `pass`. The cave waits, and so
// shows its picture and sees the keys that came meanwhile, only between
// bursts; a run stops only there too.
inline constexpr long long burstEnd(long long pass) {
  return (pass + kCavePassesPerBurst - 1) / kCavePassesPerBurst * kCavePassesPerBurst;
}

// When the burst that holds pass `pass` runs. Keys typed later, up to the
// next burst's time, wait for the next burst, whose first pass takes the
// first of them.
inline constexpr Nanos burstTime(long long pass) {
  return burstEnd(pass) * kPass;
}

enum class CaveEnd { toGemChamber, programEnded, stillFighting };

inline std::string times(int count, const std::string& key) {
  std::string keys;
  for (int i = 0; i < count; ++i)
    keys += key;
  return keys;
}

// The game as the village hands it to the cave: the old man's tune has left
// the music player in background mode. The clock reads noon unless a test
// sets another time.
struct Cave : Story {
  Cave() {
    game.music().playMusic("mb");
    host.setTimeOfDay({12, 0, 0, 0});
  }

  // Runs the cave with `keys` pending from the first pass on, one taken per
  // pass, for the bursts that hold passes 1 to `passes`.
  // A bat touch ends the program at once through Esc in the closing screen,
  // unless the test types its own Esc.
  CaveEnd run(const std::string& keys, long long passes, bool escOnClosing = true) {
    host.typeAt(0, keys);
    if (escOnClosing) escOnClosingScreen(host);
    host.setTimeLimit(burstEnd(passes) * kPass + kPass / 2);
    try {
      runCave(game);
    } catch (const ProgramEnded&) {
      return CaveEnd::programEnded;
    } catch (const SimulationTimeLimit&) {
      return CaveEnd::stillFighting;
    }
    return CaveEnd::toGemChamber;
  }

  // The picture that stood after the pass `pass`, the last of its burst, had
  // drawn.
  const ScreenImage& pictureAfterPass(long long pass) const {
    EXPECT_EQ(pass, burstEnd(pass)) << "the cave shows its picture only after a burst";
    const Frame* shown = nullptr;
    for (const Frame& frame : host.frames()) {
      if (frame.at <= pass * kPass) shown = &frame;
    }
    EXPECT_NE(shown, nullptr);
    return shown->image;
  }

  // The dice of passes 1 to `passes` for the cave seeded at the host's time
  // of day; the dice of pass n stand at index n.
  std::vector<float> dice(long long passes) {
    RandomGenerator generator;
    generator.randomize(static_cast<double>(timeOfDay(console)));
    std::vector<float> thrown{0};
    for (long long pass = 1; pass <= passes; ++pass)
      thrown.push_back(std::floor(generator.randomUnit() * 900.0f) + 1);
    return thrown;
  }
};

// The first pass from `from` on whose dice is one of `values`, if any.
inline std::optional<long long> firstPassWith(const std::vector<float>& dice,
                                              std::initializer_list<float> values, long long from) {
  for (long long pass = from; pass < static_cast<long long>(dice.size()); ++pass) {
    for (float value : values) {
      if (dice[pass] == value) return pass;
    }
  }
  return std::nullopt;
}

}  // namespace brimmel::testing
