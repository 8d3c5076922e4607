/*
 * Reads the wall clock once and splits that one reading into local time of day and hundredths.
 */
#include "host/clock/system_local_time.h"

#include <time.h>

namespace brimmel {

LocalTime SystemLocalTime::timeOfDay() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // Division truncates: 999,999,999 ns gives 99.
  return LocalTime{.hours = local.tm_hour,
                   .minutes = local.tm_min,
                   .seconds = local.tm_sec,
                   .hundredths = static_cast<int>(now.tv_nsec / 10'000'000)};
}

}  // namespace brimmel
