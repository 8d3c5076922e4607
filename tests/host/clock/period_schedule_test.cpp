// When a period clock's steps fall due: on the period grid of their run,
// late ones in order, a run far behind taken up afresh.
#include "host/clock/period_schedule.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/clock/timeline.h"

namespace brimmel {
namespace {

constexpr Nanos kStart = 5'000'000'000;

// Every step due by `now`, in order.
std::vector<Nanos> takeAll(PeriodSchedule& schedule, Nanos now) {
  std::vector<Nanos> taken;
  while (const auto due = schedule.takeDue(now))
    taken.push_back(*due);
  return taken;
}

TEST(PeriodSchedule, StepsFallOnTheRunsPeriodGridAndLateOnesComeInOrder) {
  PeriodSchedule schedule;
  EXPECT_EQ(schedule.nextDue(), std::nullopt);
  schedule.start(kStart);
  EXPECT_EQ(schedule.nextDue(), kStart + periodsToNanos(1));
  EXPECT_TRUE(takeAll(schedule, kStart + periodsToNanos(1) - 1).empty());
  // A timer 3 ms late: the steps it missed, each at its ideal time.
  const std::vector<Nanos> late = takeAll(schedule, kStart + periodsToNanos(3) + 3'000'000);
  EXPECT_EQ(late, (std::vector<Nanos>{kStart + periodsToNanos(1), kStart + periodsToNanos(2),
                                      kStart + periodsToNanos(3), kStart + periodsToNanos(4)}));
  EXPECT_EQ(schedule.nextDue(), kStart + periodsToNanos(5));
}

TEST(PeriodSchedule, AStartWhileSteppingKeepsTheRunAndAStopEndsIt) {
  PeriodSchedule schedule;
  schedule.start(kStart);
  schedule.start(kStart + 1'000'000);
  EXPECT_EQ(schedule.nextDue(), kStart + periodsToNanos(1));
  schedule.stop();
  EXPECT_EQ(schedule.nextDue(), std::nullopt);
  EXPECT_TRUE(takeAll(schedule, kStart + periodsToNanos(10)).empty());
  // A new run counts from its own start.
  schedule.start(kStart + periodsToNanos(10) + 7);
  EXPECT_EQ(schedule.nextDue(), kStart + periodsToNanos(10) + 7 + periodsToNanos(1));
}

TEST(PeriodSchedule, ARunFarBehindIsTakenUpAfreshNotReplayed) {
  PeriodSchedule schedule;
  schedule.start(kStart);
  const Nanos wakes = kStart + 2'000'000'000;  // a throttled timer, two seconds on
  const std::vector<Nanos> taken = takeAll(schedule, wakes);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0], wakes);
  EXPECT_EQ(schedule.nextDue(), wakes + periodsToNanos(2) - periodsToNanos(1));
}

TEST(PeriodSchedule, QuietStepsAreSleptThroughAndTakenInOrderWithTheWakeAfterThem) {
  PeriodSchedule schedule;
  schedule.start(kStart);
  ASSERT_EQ(takeAll(schedule, kStart + periodsToNanos(1)).size(), 1u);
  // Steps 2 to 101 only count down, some 172 ms: longer than a run may fall
  // behind, yet nothing is taken up afresh.
  schedule.sleepThrough(100);
  EXPECT_EQ(schedule.nextDue(), kStart + periodsToNanos(102));
  EXPECT_TRUE(takeAll(schedule, kStart + periodsToNanos(102) - 1).empty());
  const std::vector<Nanos> taken = takeAll(schedule, kStart + periodsToNanos(102) + 2'000'000);
  ASSERT_EQ(taken.size(), 102u);
  for (std::size_t i = 0; i < taken.size(); ++i)
    EXPECT_EQ(taken[i], kStart + periodsToNanos(static_cast<std::int64_t>(i) + 2));
  // Once past them, each step needs its wake again.
  EXPECT_EQ(schedule.nextDue(), kStart + periodsToNanos(104));
}

// The browser clock's steps on its timeline, which stands still while the
// tab is hidden: no step falls due meanwhile, and afterwards the run goes on
// from where it stood, nothing caught up.
TEST(PeriodSchedule, OnATimelineThatStandsStillNothingFallsDueAndNothingIsCaughtUp) {
  Timeline timeline(kStart);
  PeriodSchedule schedule;
  schedule.start(timeline.at(kStart));
  EXPECT_EQ(takeAll(schedule, timeline.at(kStart + periodsToNanos(2))).size(), 2u);
  const std::int64_t hiddenAt = kStart + periodsToNanos(2) + 100'000;
  timeline.standStill(hiddenAt);
  ASSERT_TRUE(schedule.nextDue().has_value());
  EXPECT_EQ(timeline.sourceTimeAt(*schedule.nextDue()), std::nullopt);
  const std::int64_t hidden = 30'000'000'000;  // half a minute in a hidden tab
  EXPECT_TRUE(takeAll(schedule, timeline.at(hiddenAt + hidden)).empty());
  timeline.goOn(hiddenAt + hidden);
  // The third step falls due as long after the tab is shown as it was still
  // to come when it was hidden.
  const std::int64_t due = *timeline.sourceTimeAt(*schedule.nextDue());
  EXPECT_EQ(due, kStart + periodsToNanos(3) + hidden);
  const std::vector<Nanos> after = takeAll(schedule, timeline.at(due));
  EXPECT_EQ(after, std::vector<Nanos>{periodsToNanos(3)});
}

// A run that slept through a long pause and was stopped, at the pause's end
// or by a key in the middle of it (the logo's last pause, then the village):
// the next run's steps come on its own grid from its first period on, not
// once the old run's wake would have come.
TEST(PeriodSchedule, ARunAfterOneThatSleptThroughAPauseStartsOnTime) {
  struct Case {
    const char* what;
    std::int64_t stoppedAfterSteps;  // of the pause's 1,200
  };
  for (const Case& c : {Case{"stopped at the pause's end", 1'201}, Case{"stopped by a key", 300}}) {
    PeriodSchedule schedule;
    schedule.start(kStart);
    ASSERT_EQ(takeAll(schedule, kStart + periodsToNanos(1)).size(), 1u);
    schedule.sleepThrough(1'200);
    const Nanos stopped = kStart + periodsToNanos(c.stoppedAfterSteps);
    takeAll(schedule, stopped);
    schedule.stop();
    const Nanos village = stopped + 250'000'000;
    schedule.start(village);
    for (std::int64_t step = 1; step <= 3; ++step) {
      EXPECT_EQ(schedule.nextDue(), village + periodsToNanos(step)) << c.what << ", step " << step;
      EXPECT_EQ(takeAll(schedule, village + periodsToNanos(step)),
                std::vector<Nanos>{village + periodsToNanos(step)})
          << c.what << ", step " << step;
    }
  }
}

}  // namespace
}  // namespace brimmel
