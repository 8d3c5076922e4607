#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

#include "host/clock.h"
#include "host/clock/monotonic_time.h"
#include "host/clock/timeline.h"
#include "host/suspendable.h"

namespace brimmel {

// The period clock in real time: a thread of its own calls playerStep on
// absolute deadlines, when a PeriodSchedule says: step n of a run at the
// run's start + n periods, so the steps never drift; late steps are caught
// up in order. While a note only counts down the thread sleeps through its
// steps, taking them with the step after them, and while not stepping it
// sleeps without waking at all. A stop or a new run ends its sleep at once.
//
// The timeline is a MonotonicTime (CLOCK_MONOTONIC unless a test gives its
// own) less the time the clock spent suspended (a Timeline): while suspended, now() stands still,
// no step runs and a wait with a deadline lasts until the clock goes on; afterwards all of them go
// on from where they stood. suspend() and resume() may come from any thread but the game thread,
// never with the console lock held.
class RealClock final : public Clock, public Suspendable {
 public:
  explicit RealClock(MonotonicTime& time = systemMonotonicTime());
  ~RealClock() override;
  RealClock(const RealClock&) = delete;
  RealClock& operator=(const RealClock&) = delete;

  void attach(PeriodStepper& stepper) override;
  Nanos now() override;
  void startStepping() override;
  void stopStepping() override;
  void wait(std::unique_lock<std::mutex>& lock, Nanos deadline) override;
  void notify() override;

  void suspend() override;
  void resume() override;

 private:
  void run();
  // Steps run `run` until it ends; with mutex_ held.
  void stepRun(std::unique_lock<std::mutex>& lock, std::uint64_t run);
  // The monotonic time when the timeline reaches `at`, or none while
  // suspended.
  std::optional<std::int64_t> monotonicAt(Nanos at);
  bool suspended();
  // With mutex_ held: whether run `run` is still the one being stepped.
  bool stillStepping(std::uint64_t run) const { return stepping_ && run_ == run && !quit_; }

  MonotonicTime& time_;

  // The clock's own state. Lock order: the console lock first, then this;
  // never held while calling playerStep.
  std::mutex mutex_;
  std::condition_variable wake_;
  PeriodStepper* stepper_ = nullptr;
  bool stepping_ = false;
  bool quit_ = false;
  std::uint64_t run_ = 0;  // counts startStepping calls
  Nanos runStart_ = 0;

  // The timeline; taken last, after any other lock, and never held while
  // anything else is called.
  std::mutex timelineMutex_;
  Timeline timeline_;
  // The console lock the game thread waits under, for resume() to wake a
  // wait that began while the clock stood still without missing it.
  std::mutex* consoleMutex_ = nullptr;

  // The game thread's waits, on the console lock.
  std::condition_variable changed_;
  // The monotonic time at the last notify, in ns.
  std::atomic<std::int64_t> lastNotified_{0};

  std::thread thread_;
};

}  // namespace brimmel
