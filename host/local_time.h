#pragma once

namespace brimmel {

struct LocalTime {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int hundredths = 0;
};

// The local time of day, read once to seed the random numbers.
class LocalTimeSource {
 public:
  virtual ~LocalTimeSource() = default;
  virtual LocalTime timeOfDay() = 0;
};

}  // namespace brimmel
