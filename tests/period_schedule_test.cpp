// When the browser clock's steps fall due: on the period grid of their run,
// late ones in order, a run far behind taken up afresh.
#include "host/browser/period_schedule.h"

#include <gtest/gtest.h>

#include <vector>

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

}  // namespace
}  // namespace brimmel
