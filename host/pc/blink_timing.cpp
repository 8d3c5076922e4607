#include "host/pc/blink_timing.h"

namespace brimmel {
namespace {

constexpr long long kFramesPerSecond = 70;
constexpr long long kCursorHalfFrames = 16;
constexpr long long kCellBlinkHalfFrames = 32;
constexpr long long kNanosPerSecond = 1'000'000'000;

long long frameAt(std::chrono::nanoseconds sinceStart) {
  return sinceStart.count() * kFramesPerSecond / kNanosPerSecond;
}

}  // namespace

BlinkPhases blinkPhasesAt(std::chrono::nanoseconds sinceStart) {
  const long long frame = frameAt(sinceStart);
  return BlinkPhases{.cellsShowForeground = (frame / kCellBlinkHalfFrames) % 2 == 0,
                     .cursorShown = (frame / kCursorHalfFrames) % 2 == 0};
}

std::chrono::nanoseconds nextBlinkChangeAfter(std::chrono::nanoseconds sinceStart) {
  // Every change of the cells' phase is a change of the cursor's too.
  const long long changeFrame = (frameAt(sinceStart) / kCursorHalfFrames + 1) * kCursorHalfFrames;
  // The first nanosecond of that frame.
  return std::chrono::nanoseconds((changeFrame * kNanosPerSecond + kFramesPerSecond - 1) /
                                  kFramesPerSecond);
}

}  // namespace brimmel
