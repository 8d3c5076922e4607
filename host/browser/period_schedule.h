#pragma once

#include <cstdint>
#include <optional>

#include "host/clock.h"

namespace brimmel {

// When the period clock's steps fall due, for a clock that is woken from
// outside (the page's timers) instead of sleeping on a thread of its own:
// step n of a run at the run's start + n periods, so the steps never drift;
// steps that are late are taken in order, and a run that has fallen far
// behind starts counting afresh instead of replaying what it missed. Plain
// data on one thread.
class PeriodSchedule {
 public:
  // Further behind than this the run is taken up afresh.
  static constexpr Nanos kCatchUpLimit = 100'000'000;

  // Starts a run, its first step one period after `now`; nothing while a
  // run goes on.
  void start(Nanos now);
  void stop() { stepping_ = false; }
  bool stepping() const { return stepping_; }

  // The ideal time of the next step, while a run goes on.
  std::optional<Nanos> nextDue() const;

  // The next step if it is due by `now`, its ideal time, and counts it taken.
  std::optional<Nanos> takeDue(Nanos now);

 private:
  bool stepping_ = false;
  Nanos start_ = 0;
  std::int64_t step_ = 1;  // the next step of the run
};

}  // namespace brimmel
