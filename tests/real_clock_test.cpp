#include "host/clock/real_clock.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/console_sync.h"
#include "console/music_player.h"
#include "console/note_queue.h"
#include "tests/fakes.h"

namespace brimmel {
namespace {

using testing::ThrowingStops;
using testing::ToneRecorder;

struct RealRig {
  RealClock clock;
  ConsoleSync sync{clock};
  ToneRecorder recorder;
  NoteQueue queue{sync, recorder};
  ThrowingStops stops;
  MusicPlayer music{queue, sync, stops};
  RealRig() { clock.attach(queue); }

  std::vector<ToneChange> tones() {
    auto lock = sync.lock();
    return recorder.tones;
  }
  // Waits until `count` tone changes have been made, the last one silence.
  void waitForSilence(std::size_t count) {
    auto lock = sync.lock();
    sync.waitUntil(
        lock,
        [&] { return recorder.tones.size() >= count && recorder.tones.back().frequency == 0; },
        ConsoleSync::BreakPolicy::ignore, clock.now() + 2'000'000'000);
  }
};

// Checks each tone change against the step it was due at, counted from the
// run's start, and returns that start.
Nanos expectSteps(const std::vector<ToneChange>& tones,
                  const std::vector<std::pair<std::int64_t, std::uint32_t>>& expected) {
  EXPECT_EQ(tones.size(), expected.size());
  if (tones.empty() || tones.size() != expected.size()) return 0;
  const Nanos start = tones[0].at - periodsToNanos(expected[0].first);
  for (std::size_t i = 0; i < tones.size(); ++i) {
    EXPECT_EQ(tones[i].at - start, periodsToNanos(expected[i].first)) << i;
    EXPECT_EQ(tones[i].frequency, expected[i].second) << i;
  }
  return start;
}

TEST(RealClock, ForegroundTuneReturnsAndChangesToneOnItsSteps) {
  RealRig rig;
  // Legato thirty-second notes at tempo 200: 15 units, 22 periods each.
  const Nanos called = rig.clock.now();
  rig.music.playMusic("mlt200l32cdec");
  const Nanos returned = rig.clock.now();
  rig.waitForSilence(5);
  const Nanos start =
      expectSteps(rig.tones(), {{1, 1047}, {23, 1175}, {45, 1319}, {67, 1047}, {89, 0}});
  EXPECT_GE(start, called);
  // In the last period of the third note.
  EXPECT_GE(returned, start + periodsToNanos(66));
  EXPECT_FALSE(rig.queue.running());
}

TEST(RealClock, StartsAfreshAfterStoppingAndAfterStopAllSound) {
  RealRig rig;
  rig.music.playMusic("mbmlt200l32c");
  rig.waitForSilence(2);
  const auto first = rig.tones();
  ASSERT_EQ(first.size(), 2u);

  rig.music.playMusic("mbmlt200l32dp16");
  rig.queue.stopAllSound();
  const std::size_t before = rig.tones().size();
  rig.music.playMusic("e");
  rig.waitForSilence(before + 2);
  auto all = rig.tones();
  ASSERT_EQ(all.size(), before + 2);
  // The second run may or may not have sounded its D before the stop; the
  // third one plays E for its 22 periods from its own start.
  const std::vector<ToneChange> third(all.end() - 2, all.end());
  expectSteps(third, {{1, 1319}, {23, 0}});
}

TEST(RealClock, WaitEndsAtItsDeadline) {
  RealRig rig;
  auto lock = rig.sync.lock();
  const Nanos deadline = rig.clock.now() + 5'000'000;
  const auto end = rig.sync.waitUntil(
      lock, [] { return false; }, ConsoleSync::BreakPolicy::ignore, deadline);
  EXPECT_EQ(end, ConsoleSync::WaitEnd::deadline);
  EXPECT_GE(rig.clock.now(), deadline);
}

}  // namespace
}  // namespace brimmel
