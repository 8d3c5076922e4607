#pragma once

#include <mutex>
#include <optional>

#include "host/browser/page_timers.h"
#include "host/clock.h"
#include "host/clock/period_schedule.h"
#include "host/clock/timeline.h"
#include "host/suspendable.h"

namespace brimmel {

// The period clock and the game's waits on a page, with one thread: a wait
// suspends the WebAssembly (Asyncify) until its deadline or until a key or a
// step notifies it, and the steps run from the page's timers while the game
// waits. The timeline is the page's performance.now() less the time it
// stood still (a hidden tab, Pause): then no step runs, now() stays put and
// a wait lasts until time goes on, and afterwards all go on from where they
// stood, nothing caught up.
//
// A page's timer costs far more than a step, so the steps run in batches:
// the timer wakes a kStepBatchMs after the first step due and takes every
// step due by then, so that it wakes at most once a kStepBatchMs and a
// note's steps close together (the step that wakes the game, the tone's end,
// the next tone) come in one task. Each step keeps its ideal time, so the
// tone changes keep their periods to the sample, and the sound's latency
// leaves room for a batch's delay. While a note only counts down, the timer
// sleeps until the step after that.
class BrowserClock final : public Clock, public Suspendable {
 public:
  static constexpr double kStepBatchMs = 10;

  explicit BrowserClock(PageTimers& page);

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

  PageTimers& page_;
  Timeline timeline_;
  PeriodStepper* stepper_ = nullptr;
  PeriodSchedule schedule_;
};

}  // namespace brimmel
