#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace brimmel {

// The real time a RealClock keeps its timeline on and sleeps by, in ns:
// CLOCK_MONOTONIC (systemMonotonicTime()), or a test's own, which moves only
// when the test says, so that what the clock decides can be asserted
// whatever the scheduler does.
class MonotonicTime {
 public:
  virtual ~MonotonicTime() = default;
  virtual std::int64_t now() = 0;
  // Releases `lock`, blocks until `changed` is notified or now() reaches
  // `time` (kNoDeadline: never), and takes the lock again. May return early;
  // callers test their condition again.
  virtual void waitUntil(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
                         std::int64_t time) = 0;
};

MonotonicTime& systemMonotonicTime();

}  // namespace brimmel
