#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "host/clock.h"

namespace brimmel {

// The period clock in real time: a thread of its own calls playerStep on
// absolute deadlines, step n of a run at the run's start + n periods, so the
// steps never drift; late steps are caught up in order. While not stepping
// the thread sleeps without waking at all.
class RealClock final : public Clock {
 public:
  RealClock();
  ~RealClock() override;
  RealClock(const RealClock&) = delete;
  RealClock& operator=(const RealClock&) = delete;

  void attach(PeriodStepper& stepper) override;
  Nanos now() override;
  void startStepping() override;
  void stopStepping() override;
  void wait(std::unique_lock<std::mutex>& lock, Nanos deadline) override;
  void notify() override;

 private:
  void run();
  // With mutex_ held: whether run `run` is still the one being stepped.
  bool stillStepping(std::uint64_t run) const { return stepping_ && run_ == run && !quit_; }

  const std::int64_t origin_;  // CLOCK_MONOTONIC at construction, in ns

  // The clock's own state. Lock order: the console lock first, then this;
  // never held while calling playerStep.
  std::mutex mutex_;
  std::condition_variable wake_;
  PeriodStepper* stepper_ = nullptr;
  bool stepping_ = false;
  bool quit_ = false;
  std::uint64_t run_ = 0;  // counts startStepping calls
  Nanos runStart_ = 0;

  // The game thread's waits, on the console lock.
  std::condition_variable changed_;

  std::thread thread_;
};

}  // namespace brimmel
