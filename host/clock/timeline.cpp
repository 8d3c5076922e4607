#include "host/clock/timeline.h"

#include <algorithm>

namespace brimmel {

Nanos Timeline::at(std::int64_t source) const {
  return stoppedAt_.value_or(source) - origin_ - stillFor_;
}

std::optional<std::int64_t> Timeline::sourceTimeAt(Nanos time) const {
  if (stoppedAt_) return std::nullopt;
  const std::int64_t shift = origin_ + stillFor_;
  return time >= kNoDeadline - shift ? kNoDeadline : shift + time;
}

void Timeline::standStill(std::int64_t source) {
  if (!stoppedAt_) stoppedAt_ = source;
}

void Timeline::goOn(std::int64_t source) {
  if (!stoppedAt_) return;
  // A source that reads earlier than the stop cuts out nothing rather than
  // moving the timeline back.
  stillFor_ += std::max<std::int64_t>(source - *stoppedAt_, 0);
  stoppedAt_.reset();
}

}  // namespace brimmel
