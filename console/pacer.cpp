#include "console/pacer.h"

namespace brimmel {

namespace {
// Further behind than this, a loop starts counting its passes afresh.
constexpr Nanos kMaxCatchUp = 100'000'000;
}  // namespace

Pacer::Pacer(ConsoleSync& sync, int passesPerSecond)
    : sync_(sync), passesPerSecond_(passesPerSecond) {}

void Pacer::waitForNextPass() {
  auto lock = sync_.lock();
  const Nanos now = sync_.clock().now();
  if (!started_) {
    started_ = true;
    start_ = now;
    pass_ = 0;
  }
  ++pass_;
  const Nanos due =
      start_ + static_cast<Nanos>(static_cast<WideInt>(pass_) * 1'000'000'000 / passesPerSecond_);
  if (now - due > kMaxCatchUp) {
    start_ = now;
    pass_ = 0;
    return;
  }
  sync_.waitUntil(
      lock, [] { return false; }, ConsoleSync::BreakPolicy::ignore, due);
}

}  // namespace brimmel
