#pragma once

#include <algorithm>
#include <chrono>
#include <optional>

namespace brimmel {

// When the terminal gets a frame. The game changes its picture in small
// steps (a clear, then the figures again half a millisecond later), and a
// frame caught between two steps would stay up until the next one: so a
// picture is drawn only once it has stood still for kSettle, or, where it
// keeps changing, kLatest after the first change not yet drawn. Plain data
// for the terminal thread; whoever shares it guards it.
class FramePacing {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kSettle = std::chrono::milliseconds(2);
  static constexpr Clock::duration kLatest = std::chrono::microseconds(1'000'000 / 60);

  // The picture has changed.
  void changed(Clock::time_point now) {
    if (!firstChange_) firstChange_ = now;
    lastChange_ = now;
  }
  // The terminal needs the whole picture again at once (resized, resumed).
  void redrawNow(Clock::time_point now) {
    firstChange_ = now - kLatest;
    lastChange_ = now - kLatest;
  }

  // When the next frame is due; none while the terminal shows the latest
  // picture.
  std::optional<Clock::time_point> due() const {
    if (!firstChange_) return std::nullopt;
    return std::min(lastChange_ + kSettle, *firstChange_ + kLatest);
  }

  // A frame has been drawn with the latest picture.
  void drawn() { firstChange_.reset(); }

 private:
  std::optional<Clock::time_point> firstChange_;
  Clock::time_point lastChange_{};
};

}  // namespace brimmel
