#pragma once

namespace brimmel {

// Something that keeps real time and must stand still while the program is
// suspended (Ctrl-Z, SIGTSTP): suspend() stops its time where it is,
// resume() lets it go on from there, with no time lost or caught up. Calls
// pair up; a resume without a suspend does nothing. Any thread.
class Suspendable {
 public:
  virtual ~Suspendable() = default;
  virtual void suspend() = 0;
  virtual void resume() = 0;
};

}  // namespace brimmel
