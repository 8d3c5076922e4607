#pragma once

#include <cstdint>

#include "console/recording.h"
#include "host/clock.h"
#include "host/key_sink.h"
#include "host/local_time.h"

namespace brimmel {

// Sees where the game looks at its input and what comes in from outside: a
// recorder writes both down, a replay gives the recorded input instead at
// the recorded looks. Every call comes with the console lock held.
class InputWatch {
 public:
  virtual ~InputWatch() = default;

  // Game thread: look `look` (the first is 1) begins, before it looks.
  virtual void lookBegins(std::uint64_t look) = 0;

  // Game thread: the look that began last took a key from the queue.
  virtual void keyTaken() {}

  // Any thread: input came from the host's keys.
  virtual void inputCame(InputKind kind, KeyPress key) {
    (void)kind;
    (void)key;
  }

  // Game thread: the time of day that the current look reads; `fromHost` is
  // what the host says it is.
  virtual LocalTime timeOfDay(LocalTime fromHost) { return fromHost; }

  // Game thread, about to block in a wait: the console time by which it must
  // wake for input of the watch's own, or kNoDeadline. `onlyInputEnds` says
  // that the wait has no deadline and nothing but input can end it (a key
  // wait, a line read), so that without input it waits for ever.
  virtual Nanos wakeBy(bool onlyInputEnds) {
    (void)onlyInputEnds;
    return kNoDeadline;
  }

  // Game thread, after each wake in a wait, before the wait tests again.
  virtual void woke() {}

  // Game thread, once: the program ends, its last picture shown.
  virtual void programEnds() {}
};

}  // namespace brimmel
