#pragma once

#include "host/clock.h"

namespace brimmel {

class ConsoleSync;

// Spaces the passes of a loop evenly in time, run in bursts: pass n is due at
// start + n / rate on the clock's timeline, and the loop wakes only once a
// burst, when the burst's last pass is due, and then runs all the burst's
// passes back to back. The passes keep their number per second and their
// order; the thread wakes a burst's length of passes less often, and the
// screen is shown once a burst, as the burst's last pass left it. A loop that
// falls far behind is re-anchored rather than rushed through the passes it
// missed.
class Pacer {
 public:
  Pacer(ConsoleSync& sync, int passesPerSecond, int passesPerBurst);

  // Before each pass: returns at once within a burst; before a burst's first
  // pass, shows the screen and blocks until the burst is due.
  void waitForNextPass();

 private:
  ConsoleSync& sync_;
  int passesPerSecond_;
  int passesPerBurst_;
  Nanos start_ = 0;
  long long burst_ = 0;  // bursts begun since start_
  int passesLeft_ = 0;   // passes of the current burst still to run
  bool started_ = false;
};

}  // namespace brimmel
