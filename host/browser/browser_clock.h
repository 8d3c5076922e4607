#pragma once

#include <mutex>
#include <optional>

#include "host/browser/period_schedule.h"
#include "host/clock.h"
#include "host/clock/timeline.h"
#include "host/suspendable.h"

namespace brimmel {

// The period clock and the game's waits on a page, with one thread: a wait
// suspends the WebAssembly (Asyncify) until its deadline or until a key or a
// step notifies it, and the steps run from the page's timers while the game
// waits. The timeline is the page's performance.now() less the time it
// stood still (a hidden tab, Pause): then no step runs and now() stays put,
// and afterwards both go on from where they stood, nothing caught up.
class BrowserClock final : public Clock, public Suspendable {
 public:
  BrowserClock();

  void attach(PeriodStepper& stepper) override { stepper_ = &stepper; }
  Nanos now() override;
  void startStepping() override;
  void stopStepping() override;
  void wait(std::unique_lock<std::mutex>& lock, Nanos deadline) override;
  void notify() override;

  void suspend() override;
  void resume() override;

  // The page's step timer: every step due by now, in order, each with its
  // ideal time.
  void stepsDue();

 private:
  // The page's time in ms when the timeline reaches `at`; none while the
  // timeline stands still or for a time too far off to name.
  std::optional<double> pageMsAt(Nanos at) const;
  void scheduleNextStep();

  Timeline timeline_;
  PeriodStepper* stepper_ = nullptr;
  PeriodSchedule schedule_;
};

}  // namespace brimmel
