// The player step's cost at every fill of the queue, and the real period
// clock's punctuality and CPU use while a tune plays.
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "console/console_sync.h"
#include "console/note_queue.h"
#include "host/clock/real_clock.h"
#include "host/sound.h"

namespace {

// Every allocation in the process, to show that a step makes none.
std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace brimmel {
namespace {

class SilentTones final : public ToneGenerator {
 public:
  void setTone(Nanos, std::uint32_t) override {}
};

// A clock that never steps by itself: the benchmark calls playerStep.
class HandClock final : public Clock {
 public:
  void attach(PeriodStepper&) override {}
  Nanos now() override { return 0; }
  void startStepping() override {}
  void stopStepping() override {}
  void wait(std::unique_lock<std::mutex>&, Nanos) override {}
  void notify() override {}
};

constexpr QueueEntry kLong{.counted = true, .periods = 65'535, .frequency = 440};
constexpr QueueEntry kShort{.counted = true, .periods = 1, .frequency = 440};

struct HandRig {
  HandClock clock;
  ConsoleSync sync{clock};
  SilentTones tones;
  NoteQueue queue{sync, tones};
};

void reportAllocations(benchmark::State& state, long before) {
  state.counters["allocs/step"] = benchmark::Counter(
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
}

// The common step: the entry now playing has periods left.
void BM_PlayerStepCountingDown(benchmark::State& state) {
  HandRig rig;
  for (int i = 0; i <= state.range(0); ++i)
    (void)rig.queue.appendEntry(kLong, false);
  rig.queue.startPlayer();
  const long before = allocations.load();
  for (auto _ : state)
    rig.queue.playerStep(0);
  reportAllocations(state, before);
}
BENCHMARK(BM_PlayerStepCountingDown)->Arg(0)->Arg(1)->Arg(19)->Arg(37);

// A step that starts the next entry, each one period long; one append per
// step keeps the queue at its fill.
void BM_PlayerStepTakingAnEntry(benchmark::State& state) {
  HandRig rig;
  for (int i = 0; i < state.range(0); ++i)
    (void)rig.queue.appendEntry(kShort, false);
  rig.queue.startPlayer();
  const long before = allocations.load();
  for (auto _ : state) {
    rig.queue.playerStep(0);
    (void)rig.queue.appendEntry(kShort, false);
  }
  reportAllocations(state, before);
}
BENCHMARK(BM_PlayerStepTakingAnEntry)->Arg(1)->Arg(2)->Arg(19)->Arg(38);

Nanos cpuNanos(clockid_t cpuClock) {
  timespec ts{};
  clock_gettime(cpuClock, &ts);
  return static_cast<Nanos>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// Between the clock and the note queue: how late each step came. At the
// first step it takes the clock thread's CPU clock and time, so the CPU the
// thread used can be read from outside without a system call per step.
class MeasuringStepper final : public PeriodStepper {
 public:
  MeasuringStepper(Clock& clock, PeriodStepper& player, std::size_t steps)
      : clock_(clock), player_(player) {
    lateness_.reserve(steps);
  }
  void playerStep(Nanos stepTime) override {
    if (lateness_.empty()) {
      pthread_getcpuclockid(pthread_self(), &cpuClock_);
      firstCpu_ = cpuNanos(cpuClock_);
    }
    if (lateness_.size() < lateness_.capacity()) lateness_.push_back(clock_.now() - stepTime);
    player_.playerStep(stepTime);
  }
  // Read only after the clock has stopped stepping (the thread lives on).
  std::vector<Nanos> lateness_;
  clockid_t cpuClock_{};
  Nanos firstCpu_ = 0;

 private:
  Clock& clock_;
  PeriodStepper& player_;
};

double percentileMicros(std::vector<Nanos> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
  return static_cast<double>(values[index]) / 1e3;
}

void sleepFor(ConsoleSync& sync, Nanos span) {
  auto lock = sync.lock();
  const Nanos until = sync.clock().now() + span;
  sync.waitUntil(
      lock, [] { return false; }, ConsoleSync::BreakPolicy::ignore, until);
}

// A tune of 38 entries, 4 s in all, played while the game thread waits in
// the foreground wait.
void BM_RealClockWhileATunePlays(benchmark::State& state) {
  constexpr int kEntries = 38;
  constexpr std::uint16_t kPeriods = 61;
  constexpr std::size_t kSteps = kEntries * kPeriods + 1;
  for (auto _ : state) {
    RealClock clock;
    ConsoleSync sync{clock};
    SilentTones tones;
    NoteQueue queue{sync, tones};
    MeasuringStepper stepper(clock, queue, kSteps);
    clock.attach(stepper);
    for (int i = 0; i < kEntries; ++i) {
      (void)queue.appendEntry({.counted = true, .periods = kPeriods, .frequency = 440}, false);
    }
    const Nanos started = clock.now();
    queue.startPlayer();
    while (queue.waitWhileBusy() && queue.isBusy()) {
    }
    // The last entry sounds on; the player then stops by itself.
    while (queue.running())
      sleepFor(sync, 1'000'000);
    const Nanos wall = clock.now() - started;
    const Nanos playingCpu = cpuNanos(stepper.cpuClock_) - stepper.firstCpu_;
    // Stopped, the clock thread must not wake at all.
    sleepFor(sync, 1'000'000'000);
    const Nanos idleCpu = cpuNanos(stepper.cpuClock_) - stepper.firstCpu_ - playingCpu;
    state.counters["steps"] = static_cast<double>(stepper.lateness_.size());
    state.counters["late_p50_us"] = percentileMicros(stepper.lateness_, 0.5);
    state.counters["late_p99_us"] = percentileMicros(stepper.lateness_, 0.99);
    state.counters["late_max_us"] = percentileMicros(stepper.lateness_, 1.0);
    state.counters["clock_cpu_pct"] =
        100.0 * static_cast<double>(playingCpu) / static_cast<double>(wall);
    state.counters["idle_cpu_us_per_s"] = static_cast<double>(idleCpu) / 1e3;
  }
}
BENCHMARK(BM_RealClockWhileATunePlays)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brimmel
