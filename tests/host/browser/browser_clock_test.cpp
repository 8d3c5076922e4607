// The page's clock on page timers the test owns: its step timer's batches,
// and across a standstill, a wait that time stood still through (the bats'
// in the cave) ends when time goes on, without a key, and the step timer
// comes again where it was.
#include "host/browser/browser_clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "host/standstill/standstill_gate.h"

namespace brimmel {
namespace {

// The page's time and timers, as the test moves them.
class FakePage final : public PageTimers {
 public:
  double now = 2'000;
  std::vector<double> waits;  // what each wait asked for
  int wakes = 0;
  std::optional<double> stepTimer;

  double nowMs() override { return now; }
  void wait(double untilMs) override { waits.push_back(untilMs); }
  void wake() override { ++wakes; }
  void stepAt(double atMs) override {
    stepTimer = atMs < 0 ? std::nullopt : std::optional<double>(atMs);
  }
};

class CountingStepper final : public PeriodStepper {
 public:
  std::vector<Nanos> steps;
  std::int64_t quiet = 0;  // what quietStepsAhead says after each step
  void playerStep(Nanos stepTime) override { steps.push_back(stepTime); }
  std::int64_t quietStepsAhead() const override { return quiet; }
};

class NoKeys final : public KeySink {
 public:
  int keys = 0;
  void keyPressed(KeyPress) override { ++keys; }
  void keyDownOnly() override { ++keys; }
  void breakPressed() override { ++keys; }
};

struct Standstill {
  const char* what;
  std::function<void(StandstillGate&)> begin;
  std::function<void(StandstillGate&)> end;
};

const std::vector<Standstill>& standstills() {
  static const std::vector<Standstill> all = {
      {"Pause, ended by a key that is used up", [](StandstillGate& gate) { gate.pausePressed(); },
       [](StandstillGate& gate) { gate.keyPressed(characterKey('6')); }},
      {"a hidden tab shown again", [](StandstillGate& gate) { gate.hold(StillReason::hidden); },
       [](StandstillGate& gate) { gate.release(StillReason::hidden); }},
  };
  return all;
}

constexpr Nanos kMs = 1'000'000;

// The page's time in ms of the clock's time `at`, for a clock made at the
// page's `madeMs` that never stood still.
double pageMsOf(double madeMs, Nanos at) {
  return madeMs + static_cast<double>(at) / static_cast<double>(kMs);
}

// The period is 1.7164 ms: steps 1 to 6 fall within kStepBatchMs of step 1,
// and the first timer takes them, each with its ideal time.
const std::vector<Nanos> kFirstBatch = {periodsToNanos(1), periodsToNanos(2), periodsToNanos(3),
                                        periodsToNanos(4), periodsToNanos(5), periodsToNanos(6)};

TEST(BrowserClock, TheStepTimerTakesTheStepsCloseBehindTheFirstDueInOneBatch) {
  struct Case {
    const char* what;
    std::int64_t quiet;       // the steps the stepper calls quiet after each
    std::int64_t secondWake;  // the step the second timer is for
  };
  const Case cases[] = {
      {"every step needing a wake, as a note's end and the next's start", 0, 7},
      {"a note counting down 29 steps after the first batch", 29, 36},
  };
  for (const Case& c : cases) {
    FakePage page;
    const double madeMs = page.now;
    BrowserClock clock(page);
    CountingStepper stepper;
    stepper.quiet = c.quiet;
    clock.attach(stepper);
    clock.startStepping();
    ASSERT_TRUE(page.stepTimer.has_value()) << c.what;
    EXPECT_DOUBLE_EQ(*page.stepTimer,
                     pageMsOf(madeMs, periodsToNanos(1)) + BrowserClock::kStepBatchMs)
        << c.what << ": the first step's timer";

    page.now = *page.stepTimer;
    clock.stepsDue();
    EXPECT_EQ(stepper.steps, kFirstBatch) << c.what;
    ASSERT_TRUE(page.stepTimer.has_value()) << c.what;
    EXPECT_DOUBLE_EQ(*page.stepTimer,
                     pageMsOf(madeMs, periodsToNanos(c.secondWake)) + BrowserClock::kStepBatchMs)
        << c.what << ": the next wake's timer";
  }
}

TEST(BrowserClock, AWaitThatTimeStoodStillThroughEndsWhenTimeGoesOnWithoutAKey) {
  for (const Standstill& standstill : standstills()) {
    FakePage page;
    BrowserClock clock(page);
    StandstillGate gate;
    NoKeys console;
    gate.connect(console);
    gate.stops(clock);
    std::mutex mutex;
    std::unique_lock<std::mutex> lock(mutex);

    // A bat's wait of 100 ms, 40 ms of which pass before time stands still.
    const Nanos deadline = clock.now() + 100 * kMs;
    clock.wait(lock, deadline);
    EXPECT_EQ(page.waits.back(), page.now + 100) << standstill.what;
    page.now += 40;
    standstill.begin(gate);
    // The page's timer for the old deadline fires: the wait goes on, with
    // no time to end it, since none passes.
    page.now += 60;
    ASSERT_LT(clock.now(), deadline) << standstill.what;
    clock.wait(lock, deadline);
    EXPECT_EQ(page.waits.back(), -1) << standstill.what;

    page.now += 5'000;
    const int wakesBefore = page.wakes;
    standstill.end(gate);
    EXPECT_EQ(page.wakes, wakesBefore + 1) << standstill.what << ": the wait was not ended";
    EXPECT_EQ(console.keys, 0) << standstill.what;
    // Woken, the bat waits out the 60 ms that were left.
    ASSERT_LT(clock.now(), deadline) << standstill.what;
    clock.wait(lock, deadline);
    EXPECT_EQ(page.waits.back(), page.now + 60) << standstill.what;
  }
}

TEST(BrowserClock, TheStepTimerStopsWhileTimeStandsStillAndComesAgainWhereItWas) {
  for (const Standstill& standstill : standstills()) {
    FakePage page;
    BrowserClock clock(page);
    CountingStepper stepper;
    clock.attach(stepper);
    StandstillGate gate;
    NoKeys console;
    gate.connect(console);
    gate.stops(clock);

    clock.startStepping();
    ASSERT_TRUE(page.stepTimer.has_value()) << standstill.what;
    const double due = *page.stepTimer;
    page.now = due - 5;
    standstill.begin(gate);
    EXPECT_EQ(page.stepTimer, std::nullopt) << standstill.what;
    page.now += 3'000;
    standstill.end(gate);
    ASSERT_TRUE(page.stepTimer.has_value()) << standstill.what << ": no step timer after";
    EXPECT_DOUBLE_EQ(*page.stepTimer, due + 3'000) << standstill.what;
    page.now = *page.stepTimer;
    clock.stepsDue();
    // The batch it would have taken, with the times it would have had:
    // nothing of the time that stood still is caught up.
    EXPECT_EQ(stepper.steps, kFirstBatch) << standstill.what;
  }
}

}  // namespace
}  // namespace brimmel
