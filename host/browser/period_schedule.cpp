/*
 * Derives each due time from the run's start and the step number, not from the step before, so
 * lateness does not add up.
 */
#include "host/browser/period_schedule.h"

namespace brimmel {

void PeriodSchedule::start(Nanos now) {
  if (stepping_) return;
  stepping_ = true;
  start_ = now;
  step_ = 1;
}

std::optional<Nanos> PeriodSchedule::nextDue() const {
  if (!stepping_) return std::nullopt;
  return start_ + periodsToNanos(step_);
}

std::optional<Nanos> PeriodSchedule::takeDue(Nanos now) {
  if (!stepping_) return std::nullopt;
  Nanos due = start_ + periodsToNanos(step_);
  if (now < due) return std::nullopt;
  if (now - due > kCatchUpLimit) {
    // Shifts the start so that this step falls due exactly now, while step_ counts on.
    start_ = now - periodsToNanos(step_);
    due = now;
  }
  ++step_;
  return due;
}

}  // namespace brimmel
