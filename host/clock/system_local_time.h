#pragma once

#include "host/local_time.h"

namespace brimmel {

// The local time of day from the system's real-time clock and time zone.
class SystemLocalTime final : public LocalTimeSource {
 public:
  LocalTime timeOfDay() override;
};

}  // namespace brimmel
