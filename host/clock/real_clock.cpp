#include "host/clock/real_clock.h"

#include <sys/prctl.h>
#include <time.h>

#include <chrono>

namespace brimmel {

namespace {

std::int64_t monotonicNanos() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void sleepUntilMonotonic(std::int64_t nanos) {
  const timespec ts{.tv_sec = static_cast<time_t>(nanos / 1'000'000'000),
                    .tv_nsec = static_cast<long>(nanos % 1'000'000'000)};
  // Interrupted by a signal: the loop finds the step not yet due and sleeps
  // again.
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
}

// Further behind than this (the machine was suspended, the process stopped)
// the clock starts counting afresh instead of replaying the steps it missed.
constexpr Nanos kCatchUpLimit = 100'000'000;

}  // namespace

RealClock::RealClock() : origin_(monotonicNanos()), thread_([this] { run(); }) {}

RealClock::~RealClock() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void RealClock::attach(PeriodStepper& stepper) {
  std::lock_guard lock(mutex_);
  stepper_ = &stepper;
}

Nanos RealClock::now() {
  return monotonicNanos() - origin_;
}

void RealClock::startStepping() {
  {
    std::lock_guard lock(mutex_);
    if (stepping_) return;
    stepping_ = true;
    ++run_;
    runStart_ = now();
  }
  wake_.notify_all();
}

void RealClock::stopStepping() {
  std::lock_guard lock(mutex_);
  stepping_ = false;
}

void RealClock::wait(std::unique_lock<std::mutex>& lock, Nanos deadline) {
  if (deadline >= kNoDeadline - origin_) {
    changed_.wait(lock);
    return;
  }
  // steady_clock is CLOCK_MONOTONIC, the clock this timeline is taken from.
  const std::chrono::steady_clock::time_point until{std::chrono::nanoseconds(origin_ + deadline)};
  changed_.wait_until(lock, until);
}

void RealClock::notify() {
  changed_.notify_all();
}

void RealClock::run() {
  // A timer slack of 1 ns instead of the default 50 us: the steps land
  // within tens of microseconds of their deadlines.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stepping_ || quit_; });
    if (quit_) return;
    const std::uint64_t run = run_;
    Nanos start = runStart_;
    std::int64_t step = 1;
    while (stillStepping(run)) {
      const Nanos due = start + periodsToNanos(step);
      lock.unlock();
      sleepUntilMonotonic(origin_ + due);
      Nanos late = now() - due;
      lock.lock();
      if (late > kCatchUpLimit) {
        start = now() - periodsToNanos(step);
        late = 0;
      }
      // Every step that is due by now, in order, each with its ideal time.
      while (late >= 0 && stillStepping(run)) {
        PeriodStepper& stepper = *stepper_;
        lock.unlock();
        stepper.playerStep(start + periodsToNanos(step));
        lock.lock();
        ++step;
        late = now() - (start + periodsToNanos(step));
      }
    }
  }
}

}  // namespace brimmel
