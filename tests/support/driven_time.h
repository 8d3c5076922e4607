#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "host/clock/monotonic_time.h"

namespace brimmel::testing {

// A monotonic time that moves only when the test moves it: a RealClock on
// it takes its steps, and its waits end, exactly when the test's time
// reaches them, however late the scheduler runs the threads. What the
// clock's thread decided shows in the time it waits for next.
class DrivenTime final : public MonotonicTime {
 public:
  // Counts the waits begun so far: nextWake(since) looks only at later ones.
  using Mark = std::uint64_t;

  explicit DrivenTime(std::int64_t start = 1'000'000'000) : now_(start) {}

  std::int64_t now() override {
    std::lock_guard own(mutex_);
    return now_;
  }

  void waitUntil(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
                 std::int64_t time) override {
    Waiter waiter{&changed, lock.mutex(), time, 0};
    {
      std::lock_guard own(mutex_);
      if (now_ >= time) return;
      waiter.mark = ++begun_;
      waiters_.push_back(&waiter);
    }
    waitersChanged_.notify_all();
    changed.wait(lock);
    std::lock_guard own(mutex_);
    std::erase(waiters_, &waiter);
  }

  Mark mark() {
    std::lock_guard own(mutex_);
    return begun_;
  }

  // Moves the time on to `time`, wakes every wait it reaches, and returns
  // the mark of the waits begun before.
  Mark advanceTo(std::int64_t time) {
    std::vector<Waiter> reached;
    Mark before = 0;
    {
      std::lock_guard own(mutex_);
      now_ = time;
      before = begun_;
      for (const Waiter* waiter : waiters_)
        if (waiter->time <= now_) reached.push_back(*waiter);
    }
    for (const Waiter& waiter : reached) {
      // A waiter holds its lock from its look at the time until its wait
      // has begun, so once the lock is free the notice reaches it.
      { std::lock_guard held(*waiter.mutex); }
      waiter.changed->notify_all();
    }
    return before;
  }

  // The time that the earliest wait begun after `since` and still under
  // way waits for (kNoDeadline: a wait with none), once there is one; none
  // if no thread begins one within a time that any machine allows.
  std::optional<std::int64_t> nextWake(Mark since) {
    std::unique_lock own(mutex_);
    std::optional<std::int64_t> next;
    waitersChanged_.wait_for(own, std::chrono::seconds(10), [&] {
      next.reset();
      for (const Waiter* waiter : waiters_)
        if (waiter->mark > since && waiter->time > now_ && (!next || waiter->time < *next))
          next = waiter->time;
      return next.has_value();
    });
    return next;
  }

  // Moves the time on to `time` and returns the time the clock then waits for.
  std::optional<std::int64_t> stepTo(std::int64_t time) { return nextWake(advanceTo(time)); }

 private:
  struct Waiter {
    std::condition_variable* changed;
    std::mutex* mutex;
    std::int64_t time;
    Mark mark;
  };

  std::mutex mutex_;
  std::condition_variable waitersChanged_;
  std::int64_t now_;
  Mark begun_ = 0;
  std::vector<Waiter*> waiters_;
};

}  // namespace brimmel::testing
