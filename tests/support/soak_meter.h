#pragma once

// Figures of a long run: the process's resident memory and the wall time of
// each tenth of the run, so that growth and slowing show in the test's output.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace brimmel::testing {

// Resident memory in bytes, from /proc/self/statm (its second field, pages).
inline std::int64_t residentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::int64_t size = 0;
  std::int64_t resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

class SoakMeter {
 public:
  using WallClock = std::chrono::steady_clock;

  // `total` is the run's length in whatever units progress() is given.
  SoakMeter(std::string name, std::int64_t total)
      : name_(std::move(name)), total_(total), start_(WallClock::now()) {
    rss_.push_back(residentBytes());
  }

  // Records the end of every tenth that `done` has passed.
  void progress(std::int64_t done) {
    while (tenthsEnded() < 10 && done >= total_ * (tenthsEnded() + 1) / 10) {
      ends_.push_back(WallClock::now());
      rss_.push_back(residentBytes());
    }
  }

  int tenthsEnded() const { return static_cast<int>(ends_.size()); }
  // Resident memory at the start and at the end of tenth `tenth` (0-9).
  std::int64_t rssAtStart() const { return rss_.front(); }
  std::int64_t rssAfterTenth(int tenth) const { return rss_.at(tenth + 1); }
  double secondsOfTenth(int tenth) const {
    const auto from = tenth == 0 ? start_ : ends_.at(tenth - 1);
    return std::chrono::duration<double>(ends_.at(tenth) - from).count();
  }

  void print() const {
    constexpr double kMiB = 1024.0 * 1024.0;
    std::printf("[soak] %s: %d tenths", name_.c_str(), tenthsEnded());
    if (tenthsEnded() > 0) {
      const int last = tenthsEnded() - 1;
      std::printf("; RSS %.1f MiB at start, %.1f after the first tenth, %.1f at the end",
                  rssAtStart() / kMiB, rssAfterTenth(0) / kMiB, rssAfterTenth(last) / kMiB);
      std::printf("; first tenth %.3f s, last tenth %.3f s", secondsOfTenth(0),
                  secondsOfTenth(last));
    }
    std::printf("\n");
  }

 private:
  std::string name_;
  std::int64_t total_;
  WallClock::time_point start_;
  std::vector<WallClock::time_point> ends_;
  std::vector<std::int64_t> rss_;
};

}  // namespace brimmel::testing
