#pragma once

#include "console/console_sync.h"

namespace brimmel {

// Spaces the passes of a loop evenly in time: pass n begins at start + n / rate
// on the clock's timeline. A loop that falls far behind is re-anchored rather
// than rushed through the passes it missed.
class Pacer {
 public:
  Pacer(ConsoleSync& sync, int passesPerSecond);

  // Blocks until the next pass is due.
  void waitForNextPass();

 private:
  ConsoleSync& sync_;
  int passesPerSecond_;
  Nanos start_ = 0;
  long long pass_ = 0;
  bool started_ = false;
};

}  // namespace brimmel
