/*
 * Reads CLOCK_MONOTONIC as a single nanosecond count and sleeps on a condition variable until a
 * time on that same count.
 */
#include "host/clock/monotonic_time.h"

#include <time.h>

#include <chrono>

#include "host/clock.h"

namespace brimmel {

namespace {

class SystemMonotonicTime final : public MonotonicTime {
 public:
  std::int64_t now() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
  }

  void waitUntil(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
                 std::int64_t time) override {
    // kNoDeadline stands for no timeout, so only a notify or a spurious wake-up ends this wait.
    if (time == kNoDeadline) {
      changed.wait(lock);
      return;
    }
    // steady_clock is CLOCK_MONOTONIC.
    changed.wait_until(lock, std::chrono::steady_clock::time_point{std::chrono::nanoseconds(time)});
  }
};

}  // namespace

MonotonicTime& systemMonotonicTime() {
  static SystemMonotonicTime time;
  return time;
}

}  // namespace brimmel
