#include "host/clock/real_clock.h"

#include <sys/prctl.h>

#include "host/clock/period_schedule.h"

namespace brimmel {

namespace {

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

RealClock::RealClock(MonotonicTime& time)
    : time_(time), timeline_(time.now()), thread_([this] { run(); }) {}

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
  return timeline_.at(time_.now());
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
  timeline_.standStill(time_.now());
}

void RealClock::resume() {
  std::mutex* console = nullptr;
  {
    // Under mutex_ too, so that the stepping thread, which looks at the
    // state under it, cannot miss the wake-up.
    std::lock_guard lock(mutex_);
    std::lock_guard timeline(timelineMutex_);
    if (!timeline_.standingStill()) return;
    timeline_.goOn(time_.now());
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
  {
    std::lock_guard lock(mutex_);
    stepping_ = false;
  }
  // The stepping thread may be sleeping through a long note.
  wake_.notify_all();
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
        time_.now() - lastNotified_.load(std::memory_order_relaxed) >= kExactAfterNotify;
    const std::int64_t slack = quiet ? kGameWakeSlack : 0;
    const std::int64_t wakeAt = *until >= kNoDeadline - slack ? kNoDeadline : *until + slack;
    time_.waitUntil(changed_, lock, wakeAt);
  }
}

void RealClock::notify() {
  lastNotified_.store(time_.now(), std::memory_order_relaxed);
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
    // Every sleep of this thread is the time's, so a test's time sees it.
    while (!stepping_ && !quit_)
      time_.waitUntil(wake_, lock, kNoDeadline);
    if (quit_) return;
    stepRun(lock, run_);
  }
}

void RealClock::stepRun(std::unique_lock<std::mutex>& lock, std::uint64_t run) {
  PeriodSchedule schedule;
  schedule.start(runStart_);
  while (stillStepping(run)) {
    const std::optional<std::int64_t> wakeAt = monotonicAt(*schedule.nextDue());
    if (!wakeAt) {
      // Suspended: no step until the timeline goes on.
      time_.waitUntil(wake_, lock, kNoDeadline);
      continue;
    }
    if (time_.now() < *wakeAt) {
      // Woken early by a stop, a new run, a resume or the end, the loop
      // looks again.
      time_.waitUntil(wake_, lock, *wakeAt);
      continue;
    }
    // Every step that is due by now, in order, each with its ideal time.
    PeriodStepper& stepper = *stepper_;
    while (stillStepping(run)) {
      const std::optional<Nanos> due = schedule.takeDue(now());
      if (!due) break;
      lock.unlock();
      stepper.playerStep(*due);
      lock.lock();
    }
    if (!stillStepping(run)) return;
    lock.unlock();
    const std::int64_t quiet = stepper.quietStepsAhead();
    lock.lock();
    schedule.sleepThrough(quiet);
  }
}

}  // namespace brimmel
