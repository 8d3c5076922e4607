/*
 * Paces a loop by burst: the first call of each burst takes the console lock and waits for a due
 * time, while the burst's other calls only count down.
 */
#include "console/pacer.h"

#include "console/console_sync.h"

namespace brimmel {

namespace {
// Further behind than this, a loop starts counting its passes afresh.
constexpr Nanos kMaxCatchUp = 100'000'000;
}  // namespace

Pacer::Pacer(ConsoleSync& sync, int passesPerSecond, int passesPerBurst)
    : sync_(sync), passesPerSecond_(passesPerSecond), passesPerBurst_(passesPerBurst) {}

void Pacer::waitForNextPass() {
  if (passesLeft_ > 0) {
    --passesLeft_;
    return;
  }
  passesLeft_ = passesPerBurst_ - 1;
  auto lock = sync_.lock();
  const Nanos now = sync_.clock().now();
  if (!started_) {
    started_ = true;
    start_ = now;
    burst_ = 0;
  }
  ++burst_;
  // Counting from start_ keeps rounding from adding up: at 60 passes a second in bursts of 3,
  // burst 2 is due 100 ms after it.
  const WideInt lastPass = static_cast<WideInt>(burst_) * passesPerBurst_;
  const Nanos due = start_ + static_cast<Nanos>(lastPass * 1'000'000'000 / passesPerSecond_);
  if (now - due > kMaxCatchUp) {
    start_ = now;
    burst_ = 0;
    return;
  }
  sync_.waitUntil(
      lock, [] { return false; }, ConsoleSync::BreakPolicy::ignore, due);
}

}  // namespace brimmel
