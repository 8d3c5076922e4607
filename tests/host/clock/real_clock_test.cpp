#include "host/clock/real_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "console/console_sync.h"
#include "console/music_player.h"
#include "console/note_queue.h"
#include "tests/support/driven_time.h"
#include "tests/support/fakes.h"

namespace brimmel {
namespace {

using testing::DrivenTime;
using testing::ThrowingStops;
using testing::ToneRecorder;
using namespace std::chrono_literals;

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

// Keeps the time of every step the clock runs.
class StepRecorder final : public PeriodStepper {
 public:
  void playerStep(Nanos stepTime) override {
    {
      std::lock_guard lock(mutex_);
      steps_.push_back(stepTime);
    }
    stepped_.notify_all();
  }

  std::vector<Nanos> steps() {
    std::lock_guard lock(mutex_);
    return steps_;
  }
  // Waits, for as long as a slow machine could need, for a step later than
  // `after`; false if none came.
  bool waitForStepAfter(Nanos after) {
    std::unique_lock lock(mutex_);
    return stepped_.wait_for(lock, 10s, [&] { return !steps_.empty() && steps_.back() > after; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable stepped_;
  std::vector<Nanos> steps_;
};

// The steps in `steps` later than `after`.
std::vector<Nanos> stepsAfter(const std::vector<Nanos>& steps, Nanos after) {
  std::vector<Nanos> later;
  std::copy_if(steps.begin(), steps.end(), std::back_inserter(later),
               [&](Nanos step) { return step > after; });
  return later;
}

// A stepper that keeps each step's ideal time and the clock's time as it
// ran, and calls the 20 steps after the first quiet.
class QuietAfterTheFirst final : public PeriodStepper {
 public:
  explicit QuietAfterTheFirst(Clock& clock) : clock_(clock) {}
  void playerStep(Nanos stepTime) override {
    std::lock_guard lock(mutex_);
    steps_.emplace_back(stepTime, clock_.now());
  }
  std::int64_t quietStepsAhead() const override {
    std::lock_guard lock(mutex_);
    return steps_.size() == 1 ? 20 : 0;
  }
  std::vector<std::pair<Nanos, Nanos>> steps() const {
    std::lock_guard lock(mutex_);
    return steps_;
  }

 private:
  Clock& clock_;
  mutable std::mutex mutex_;
  std::vector<std::pair<Nanos, Nanos>> steps_;  // ideal time, time it ran
};

// A real clock on a time the test drives: `at(n)` is the monotonic time of
// step n of a run started at the clock's time 0.
struct DrivenClock {
  DrivenTime time;
  const std::int64_t origin = time.now();
  RealClock clock{time};

  // Made once its thread rests, so that a wait it begins later is a decision.
  DrivenClock() { EXPECT_EQ(time.nextWake(0), kNoDeadline) << "the clock's thread never rested"; }

  std::int64_t at(std::int64_t step) const { return origin + periodsToNanos(step); }
  // Starts a run at the clock's present time and returns the time of the
  // first wake it plans.
  std::optional<std::int64_t> start() {
    const DrivenTime::Mark before = time.mark();
    clock.startStepping();
    return time.nextWake(before);
  }
};

// Steps that the stepper calls quiet are slept through and taken, in order
// and each with its ideal time, with the step after them.
TEST(RealClock, SleepsThroughQuietStepsAndTakesThemWithTheNext) {
  DrivenClock driven;
  QuietAfterTheFirst stepper(driven.clock);  // made after the clock, which it outlives
  driven.clock.attach(stepper);
  ASSERT_EQ(driven.start(), driven.at(1));
  // Steps 2 to 21 only count down: the wake after step 1 is step 22's.
  EXPECT_EQ(driven.time.stepTo(driven.at(1)), driven.at(22));
  EXPECT_EQ(stepper.steps().size(), 1u);
  EXPECT_EQ(driven.time.stepTo(driven.at(22)), driven.at(23));
  const std::vector<std::pair<Nanos, Nanos>> steps = stepper.steps();
  ASSERT_EQ(steps.size(), 22u);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Nanos ideal = periodsToNanos(static_cast<std::int64_t>(i) + 1);
    EXPECT_EQ(steps[i].first, ideal) << i;
    EXPECT_EQ(steps[i].second, i == 0 ? ideal : periodsToNanos(22)) << "step " << i + 1;
  }
  driven.clock.stopStepping();
}

// A stop ends the sleep through a long note: the next run's first step
// falls one period after its start, not where the last run's wake was.
TEST(RealClock, AStopEndsTheSleepThroughQuietStepsAndTheNextRunStartsOnTime) {
  class LongQuiet final : public PeriodStepper {
   public:
    void playerStep(Nanos) override {}
    std::int64_t quietStepsAhead() const override { return 1'000; }
  };
  DrivenClock driven;
  LongQuiet stepper;
  driven.clock.attach(stepper);
  ASSERT_EQ(driven.start(), driven.at(1));
  ASSERT_EQ(driven.time.stepTo(driven.at(1)), driven.at(1'002));
  driven.clock.stopStepping();
  driven.time.advanceTo(driven.at(5));
  const Nanos restart = driven.clock.now();
  EXPECT_EQ(driven.start(), driven.origin + restart + periodsToNanos(1));
  driven.clock.stopStepping();
}

// Records each tone change with the clock's time as it was made.
class TimedToneRecorder final : public ToneGenerator {
 public:
  struct Made {
    ToneChange change;
    Nanos madeAt;
  };
  explicit TimedToneRecorder(Clock& clock) : clock_(clock) {}
  void setTone(Nanos at, std::uint32_t frequency) override {
    made.push_back({{at, frequency}, clock_.now()});
  }
  std::vector<Made> made;  // guarded by the console lock

 private:
  Clock& clock_;
};

// The note player on a real clock on a time the test drives. The clock
// outlives the player, so its thread is brought to rest before the player
// goes.
struct DrivenPlayer {
  DrivenClock driven;
  ConsoleSync sync{driven.clock};
  TimedToneRecorder recorder{driven.clock};
  NoteQueue queue{sync, recorder};
  ThrowingStops stops;
  MusicPlayer music{queue, sync, stops};
  DrivenPlayer() { driven.clock.attach(queue); }
  ~DrivenPlayer() {
    const DrivenTime::Mark before = driven.time.mark();
    queue.stopAllSound();
    EXPECT_EQ(driven.time.nextWake(before), kNoDeadline) << "the clock did not rest";
  }

  std::vector<TimedToneRecorder::Made> made() {
    auto lock = sync.lock();
    return recorder.made;
  }
  // Moves the time from wake to wake until the clock rests; the wakes.
  std::vector<std::int64_t> runToTheEnd(std::int64_t firstWake) {
    std::vector<std::int64_t> wakes;
    std::optional<std::int64_t> next = firstWake;
    while (next && *next != kNoDeadline) {
      wakes.push_back(*next);
      next = driven.time.stepTo(*next);
    }
    EXPECT_TRUE(next) << "the clock neither stepped nor rested";
    return wakes;
  }
};
// While a note's quiet steps are slept through, each change still comes on
// its own step: the clock's time as it is made is its ideal time, neither
// earlier nor later. Legato thirty-second notes at tempo 200 are 22 periods.
TEST(RealClock, EachNoteEndsOnItsOwnStepThroughTheQuietStepsBetween) {
  DrivenPlayer player;
  const DrivenTime::Mark before = player.driven.time.mark();
  player.music.playMusic("mbmlt200l32cdp32e");
  const std::optional<std::int64_t> first = player.driven.time.nextWake(before);
  ASSERT_EQ(first, player.driven.at(1));
  const std::vector<std::int64_t> wakes = player.runToTheEnd(*first);
  const std::vector<TimedToneRecorder::Made> made = player.made();
  const std::vector<std::pair<std::int64_t, std::uint32_t>> expected = {
      {1, 1047}, {23, 1175}, {45, 0}, {67, 1319}, {89, 0}};
  ASSERT_EQ(made.size(), expected.size());
  for (std::size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(made[i].change.at, periodsToNanos(expected[i].first)) << i;
    EXPECT_EQ(made[i].change.frequency, expected[i].second) << i;
    EXPECT_EQ(made[i].madeAt, made[i].change.at) << "change " << i << " came late";
  }
  // The quiet steps were slept through, not woken for one by one.
  EXPECT_LT(wakes.size(), 20u);
}

// A game waiting for room in a full queue is woken by the step that takes an
// entry, although the player stays busy and nothing else would wake it.
TEST(RealClock, AStepThatFreesRoomWakesAGameWaitingForRoom) {
  DrivenPlayer player;
  for (int i = 0; i < NoteQueue::kCapacity; ++i)
    ASSERT_TRUE(player.queue.appendEntry({.periods = 10, .frequency = 440}, false));
  std::mutex mutex;
  std::condition_variable appended;
  std::optional<Nanos> appendedAt;
  const DrivenTime::Mark before = player.driven.time.mark();
  std::thread game([&] {
    // Full: starts the player and waits for room.
    EXPECT_TRUE(player.queue.appendEntry({.periods = 10, .frequency = 440}, false));
    const Nanos at = player.driven.clock.now();
    {
      std::lock_guard lock(mutex);
      appendedAt = at;
    }
    appended.notify_all();
  });
  EXPECT_EQ(player.driven.time.nextWake(before), player.driven.at(1));
  // Step 1 takes the first entry; 37 counted entries still wait.
  player.driven.time.advanceTo(player.driven.at(1));
  {
    std::unique_lock lock(mutex);
    appended.wait_for(lock, 10s, [&] { return appendedAt.has_value(); });
    EXPECT_EQ(appendedAt, periodsToNanos(1)) << "the game was not woken by the step";
  }
  // Released however the step went, so that the game thread ends.
  for (;;) {
    {
      std::unique_lock lock(mutex);
      if (appended.wait_for(lock, 10ms, [&] { return appendedAt.has_value(); })) break;
    }
    player.sync.notify();
  }
  game.join();
}

// A clock stepping a StepRecorder, suspended after its first step.
struct SuspendedRig {
  StepRecorder recorder;  // outlives the clock's thread, which steps it
  RealClock clock;
  Nanos frozen = 0;  // now() just after the suspension

  SuspendedRig() {
    clock.attach(recorder);
    clock.startStepping();
    EXPECT_TRUE(recorder.waitForStepAfter(0)) << "the clock never stepped";
    clock.suspend();
    frozen = clock.now();
  }
  ~SuspendedRig() { clock.stopStepping(); }
};

// Long enough for a hundred steps, were the clock running.
constexpr auto kSuspension = 200ms;

TEST(RealClock, StandsStillWhileSuspended) {
  SuspendedRig rig;
  std::this_thread::sleep_for(kSuspension);
  EXPECT_EQ(rig.clock.now(), rig.frozen);
  // A step already under way at the suspension may end, and one already due
  // then may follow it; none later than the suspension runs.
  EXPECT_EQ(stepsAfter(rig.recorder.steps(), rig.frozen), std::vector<Nanos>{});
}

TEST(RealClock, GoesOnFromWhereItStoodAfterResume) {
  SuspendedRig rig;
  std::this_thread::sleep_for(kSuspension);
  const auto resumeCalled = std::chrono::steady_clock::now();
  rig.clock.resume();
  const Nanos resumed = rig.clock.now();
  const auto resumedRead = std::chrono::steady_clock::now();
  // The timeline moved on by no more than the real time from the call to
  // resume() to the read, however long that took: not by the suspension.
  EXPECT_GE(resumed, rig.frozen);
  EXPECT_LE(
      resumed - rig.frozen,
      std::chrono::duration_cast<std::chrono::nanoseconds>(resumedRead - resumeCalled).count());
  EXPECT_TRUE(rig.recorder.waitForStepAfter(rig.frozen)) << "no step after resume";
}

// Sets `rung` under the console lock, and wakes the game thread, once `after`
// has passed in real time; unless it is destroyed first.
class Alarm {
 public:
  Alarm(ConsoleSync& sync, bool& rung, std::chrono::milliseconds after)
      : thread_([this, &sync, &rung, after] {
          {
            std::unique_lock lock(mutex_);
            if (cancel_.wait_for(lock, after, [this] { return cancelled_; })) return;
          }
          {
            auto lock = sync.lock();
            rung = true;
          }
          sync.notify();
        }) {}
  ~Alarm() {
    {
      std::lock_guard lock(mutex_);
      cancelled_ = true;
    }
    cancel_.notify_all();
    thread_.join();
  }
  Alarm(const Alarm&) = delete;
  Alarm& operator=(const Alarm&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable cancel_;
  bool cancelled_ = false;
  std::thread thread_;
};

TEST(RealClock, WaitsOutlastTheirDeadlinesWhileSuspended) {
  RealClock clock;
  ConsoleSync sync{clock};
  clock.suspend();
  bool rung = false;
  {
    // The deadline is far nearer than the alarm: on a running clock the wait
    // would end at the deadline.
    Alarm alarm(sync, rung, kSuspension);
    auto lock = sync.lock();
    const auto end = sync.waitUntil(
        lock, [&] { return rung; }, ConsoleSync::BreakPolicy::ignore, clock.now() + 20'000'000);
    EXPECT_EQ(end, ConsoleSync::WaitEnd::ready);
  }

  clock.resume();
  rung = false;
  // Running again, the clock ends a wait at its deadline; the alarm only
  // stops the wait should it not.
  Alarm alarm(sync, rung, 10s);
  auto lock = sync.lock();
  const Nanos deadline = clock.now() + 20'000'000;
  const auto end = sync.waitUntil(
      lock, [&] { return rung; }, ConsoleSync::BreakPolicy::ignore, deadline);
  EXPECT_EQ(end, ConsoleSync::WaitEnd::deadline);
  EXPECT_GE(clock.now(), deadline);
}

}  // namespace
}  // namespace brimmel
