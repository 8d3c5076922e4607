#pragma once

#include <cstdint>
#include <limits>
#include <mutex>

namespace brimmel {

// Time on a clock's own timeline, in nanoseconds since the clock was made.
using Nanos = std::int64_t;
inline constexpr Nanos kNoDeadline = std::numeric_limits<Nanos>::max();

// Wide enough for period and sample arithmetic over any run.
__extension__ typedef __int128 WideInt;

// The player's period is 2,048 cycles of a 1,193,180 Hz timer, about 1.7164 ms.
inline constexpr std::int64_t kTimerHz = 1'193'180;
inline constexpr std::int64_t kTimerCyclesPerPeriod = 2'048;

// The time of the end of `periods` periods counted from 0, rounded down to a
// nanosecond; exact integer arithmetic, so step n never drifts.
inline constexpr Nanos periodsToNanos(std::int64_t periods) {
  return static_cast<Nanos>(static_cast<WideInt>(periods) * kTimerCyclesPerPeriod * 1'000'000'000 /
                            kTimerHz);
}

// What the clock drives: the note player.
class PeriodStepper {
 public:
  virtual ~PeriodStepper() = default;
  // One period's work; `stepTime` is the step's ideal time on the timeline.
  virtual void playerStep(Nanos stepTime) = 0;

  // How many of the coming steps will only count a note down: nothing that
  // any other thread sees changes, whenever they run. A clock may sleep
  // through them and take them, in order and each with its ideal time,
  // together with the step after them. Asked between steps, never with the
  // console lock held; a start or stop of stepping ends what it said.
  virtual std::int64_t quietStepsAhead() const { return 0; }
};

// The host's time: the period clock that drives the note player, the
// monotonic timeline, and the way the game thread blocks until another thread
// (the clock, the keyboard) has changed shared state.
//
// A real clock runs its own thread; a simulated clock advances only while the
// game thread waits in wait(), and runs the steps and key presses that fall
// due there itself.
class Clock {
 public:
  virtual ~Clock() = default;

  // Wiring: who receives the steps. Called once, before stepping starts.
  virtual void attach(PeriodStepper& stepper) = 0;

  virtual Nanos now() = 0;

  // Begin calling playerStep once per period, the first one period from now.
  // Nothing if the clock is already stepping. Called with the console lock
  // held, so start and stop reach the clock in the order the player decided.
  virtual void startStepping() = 0;

  // No further step until startStepping. Called with the console lock held,
  // from within playerStep or from the game thread.
  virtual void stopStepping() = 0;

  // Game thread only: releases `lock` (the console lock), blocks until
  // notify(), the deadline, or (simulated) the next event, then takes the
  // lock again. May return early; callers test their condition again.
  virtual void wait(std::unique_lock<std::mutex>& lock, Nanos deadline) = 0;

  // Any thread, after changing shared state under the console lock.
  virtual void notify() = 0;
};

}  // namespace brimmel
