#pragma once

#include <cstdint>
#include <optional>

#include "host/clock.h"

namespace brimmel {

// A clock's timeline: a monotonic time source's time, counted from an
// origin, less the time the timeline stood still. While it stands still its
// time stays where it stopped, and the source time at which it reaches a
// later time is not known until it goes on. Plain bookkeeping with no thread
// and no lock: the caller passes the source's time in and keeps the calls
// apart.
class Timeline {
 public:
  // `origin`: the source's time at timeline time 0.
  explicit Timeline(std::int64_t origin) : origin_(origin) {}

  // The timeline's time when the source reads `source`.
  Nanos at(std::int64_t source) const;

  // The source's time at which the timeline reaches `time`: none while it
  // stands still, kNoDeadline for a time too far off to name.
  std::optional<std::int64_t> sourceTimeAt(Nanos time) const;

  bool standingStill() const { return stoppedAt_.has_value(); }

  // Stops the timeline at the source's time `source`; nothing if it stands
  // still already.
  void standStill(std::int64_t source);
  // Lets it go on from where it stopped, the source reading `source`;
  // nothing if it is not standing still.
  void goOn(std::int64_t source);

 private:
  const std::int64_t origin_;
  std::int64_t stillFor_ = 0;              // source time cut out of the timeline
  std::optional<std::int64_t> stoppedAt_;  // the source's time it stopped at
};

}  // namespace brimmel
