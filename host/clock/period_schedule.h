#pragma once

#include <cstdint>
#include <optional>

#include "host/clock.h"

namespace brimmel {

// When the period clock's steps fall due, whether the clock sleeps on a
// thread of its own or is woken from outside (the page's timers): step n of a run at the run's
// start + n periods, so the steps never drift; steps that are late are taken in order, and a run
// that has fallen far behind starts counting afresh instead of replaying what it missed. Steps that
// the stepper calls quiet are slept through: the next wake is the step after them, and they are
// taken then, in order, before it. Plain data on one thread.
class PeriodSchedule {
 public:
  // Further behind than this the run is taken up afresh.
  static constexpr Nanos kCatchUpLimit = 100'000'000;

  // Starts a run, its first step one period after `now`; nothing while a
  // run goes on.
  void start(Nanos now);
  void stop() { stepping_ = false; }
  bool stepping() const { return stepping_; }

  // The next `quiet` steps need no wake of their own.
  void sleepThrough(std::int64_t quiet) { wakeStep_ = step_ + quiet; }

  // The ideal time of the next step that needs a wake, while a run goes on.
  std::optional<Nanos> nextDue() const;

  // The next step if it is due by `now`, its ideal time, and counts it taken.
  // A quiet step is due with the wake after it.
  std::optional<Nanos> takeDue(Nanos now);

 private:
  Nanos dueOf(std::int64_t step) const { return start_ + periodsToNanos(step); }

  bool stepping_ = false;
  Nanos start_ = 0;
  std::int64_t step_ = 1;      // the next step of the run
  std::int64_t wakeStep_ = 1;  // the next step that needs a wake
};

}  // namespace brimmel
