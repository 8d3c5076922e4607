#pragma once

namespace brimmel {

// What the browser clock needs of the page: its time and its timers, in
// milliseconds of the page's performance.now(). The page's own are the
// bridge to its JavaScript (BridgeTimers); a test's run on a timeline of
// its own.
class PageTimers {
 public:
  virtual ~PageTimers() = default;

  virtual double nowMs() = 0;
  // Suspends the program until wake() or, unless `untilMs` is negative,
  // the page's time `untilMs`.
  virtual void wait(double untilMs) = 0;
  // Ends a wait now; nothing if none is waiting.
  virtual void wake() = 0;
  // Calls the clock's stepsDue at the page's time `atMs`; a negative time
  // stops calling. A new time replaces the one before.
  virtual void stepAt(double atMs) = 0;
};

}  // namespace brimmel
