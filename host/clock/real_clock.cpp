#include "host/clock/real_clock.h"

#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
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

// The game thread's deadlines are the cave's bursts, 5 ms apart, and a pause
// before the last key; neither needs meeting to the millisecond while
// nothing happens. Waking this much after a deadline, the game thread finds
// the next bursts due as well and runs six at a time: it wakes 33 times a
// second in place of 200, and the bats keep their pace.
constexpr std::int64_t kGameWakeSlack = 25'000'000;
// Within this long of a notify (a key went down), deadlines are kept to the
// microsecond again, so a key is seen within a burst's 5 ms as before, and
// so is the next of a player's keys.
constexpr std::int64_t kExactAfterNotify = 200'000'000;

}  // namespace

RealClock::RealClock() : timeline_(monotonicNanos()), thread_([this] { run(); }) {}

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
  std::lock_guard timeline(timelineMutex_);
  return timeline_.at(monotonicNanos());
}

std::optional<std::int64_t> RealClock::monotonicAt(Nanos at) {
  std::lock_guard timeline(timelineMutex_);
  return timeline_.sourceTimeAt(at);
}

bool RealClock::suspended() {
  std::lock_guard timeline(timelineMutex_);
  return timeline_.standingStill();
}

void RealClock::suspend() {
  std::lock_guard lock(mutex_);
  std::lock_guard timeline(timelineMutex_);
  timeline_.standStill(monotonicNanos());
}

void RealClock::resume() {
  std::mutex* console = nullptr;
  {
    // Under mutex_ too, so that the stepping thread, which looks at the
    // state under it, cannot miss the wake-up.
    std::lock_guard lock(mutex_);
    std::lock_guard timeline(timelineMutex_);
    if (!timeline_.standingStill()) return;
    timeline_.goOn(monotonicNanos());
    console = consoleMutex_;
  }
  wake_.notify_all();
  // A game thread that found the clock standing still holds the console
  // lock from then until its wait has begun: once the lock has been free,
  // the wait is under way and the notice reaches it.
  if (console != nullptr) {
    std::lock_guard waited(*console);
  }
  changed_.notify_all();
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
  if (deadline == kNoDeadline) {
    changed_.wait(lock);
    return;
  }
  std::optional<std::int64_t> until;
  {
    std::lock_guard timeline(timelineMutex_);
    consoleMutex_ = lock.mutex();
    until = timeline_.sourceTimeAt(deadline);
  }
  if (!until || *until == kNoDeadline) {
    // Standing still, the deadline's real time is known only once the clock
    // goes on, and resume() wakes this wait.
    changed_.wait(lock);
  } else {
    const bool quiet =
        monotonicNanos() - lastNotified_.load(std::memory_order_relaxed) >= kExactAfterNotify;
    const std::int64_t slack = quiet ? kGameWakeSlack : 0;
    const std::int64_t wakeAt = *until >= kNoDeadline - slack ? kNoDeadline : *until + slack;
    // steady_clock is CLOCK_MONOTONIC, the clock this timeline is taken from.
    changed_.wait_until(lock,
                        std::chrono::steady_clock::time_point{std::chrono::nanoseconds(wakeAt)});
  }
}

void RealClock::notify() {
  lastNotified_.store(monotonicNanos(), std::memory_order_relaxed);
  changed_.notify_all();
}

void RealClock::run() {
  // A timer slack of 1 ns instead of the default 50 us: the steps land
  // within tens of microseconds of their deadlines.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  // Named, so that a thread's share of the process can be told apart.
  prctl(PR_SET_NAME, "period clock");
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stepping_ || quit_; });
    if (quit_) return;
    const std::uint64_t run = run_;
    Nanos start = runStart_;
    std::int64_t step = 1;
    // The next step that needs a wake: the steps before it only count a
    // note down, and are taken with it.
    std::int64_t wakeStep = 1;
    while (stillStepping(run)) {
      const Nanos due = start + periodsToNanos(std::max(step, wakeStep));
      const std::optional<std::int64_t> wakeAt = monotonicAt(due);
      if (!wakeAt) {
        // Suspended: no step until the timeline goes on.
        wake_.wait(lock, [&] { return !suspended() || !stillStepping(run); });
        continue;
      }
      lock.unlock();
      sleepUntilMonotonic(*wakeAt);
      Nanos late = now() - due;
      lock.lock();
      if (late > kCatchUpLimit) {
        start = now() - periodsToNanos(step);
        wakeStep = step;
        late = 0;
      }
      // Every step that is due by now, in order, each with its ideal time.
      PeriodStepper& stepper = *stepper_;
      while (late >= 0 && stillStepping(run)) {
        lock.unlock();
        stepper.playerStep(start + periodsToNanos(step));
        lock.lock();
        ++step;
        late = now() - (start + periodsToNanos(step));
      }
      if (!stillStepping(run)) break;
      lock.unlock();
      wakeStep = step + stepper.quietStepsAhead();
      lock.lock();
    }
  }
}

}  // namespace brimmel
