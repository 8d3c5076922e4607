#include "host/clock/period_schedule.h"

#include <algorithm>

namespace brimmel {

void PeriodSchedule::start(Nanos now) {
  if (stepping_) return;
  stepping_ = true;
  start_ = now;
  step_ = 1;
  wakeStep_ = 1;
}

std::optional<Nanos> PeriodSchedule::nextDue() const {
  if (!stepping_) return std::nullopt;
  return dueOf(std::max(step_, wakeStep_));
}

std::optional<Nanos> PeriodSchedule::takeDue(Nanos now) {
  if (!stepping_) return std::nullopt;
  // How late the run is counts from the wake it planned, not from the quiet
  // steps it slept through on purpose.
  const Nanos wakeDue = dueOf(std::max(step_, wakeStep_));
  if (now < wakeDue) return std::nullopt;
  if (now - wakeDue > kCatchUpLimit) {
    start_ = now - periodsToNanos(step_);
    wakeStep_ = step_;
  }
  return dueOf(step_++);
}

}  // namespace brimmel
