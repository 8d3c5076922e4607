#pragma once

#include <cstdint>

namespace brimmel {

// Why time stands still: the program is suspended (Ctrl-Z), its picture
// cannot be seen (a minimised, hidden or unfocused window, a terminal too
// small for it, a hidden browser tab), or the player pressed Pause. Several
// may hold at once; time goes on only once none does.
enum class StillReason : std::uint8_t {
  suspended,
  hidden,
  unfocused,
  tooSmall,
  paused,
};

// The reasons that hold at once.
class StillReasons {
 public:
  constexpr StillReasons() = default;
  static constexpr StillReasons of(std::uint8_t bits) { return StillReasons(bits); }
  static constexpr std::uint8_t bitOf(StillReason reason) {
    return static_cast<std::uint8_t>(1U << static_cast<unsigned>(reason));
  }
  constexpr bool holds(StillReason reason) const { return (bits_ & bitOf(reason)) != 0; }
  constexpr bool none() const { return bits_ == 0; }
  constexpr bool operator==(const StillReasons&) const = default;

 private:
  constexpr explicit StillReasons(std::uint8_t bits) : bits_(bits) {}
  std::uint8_t bits_ = 0;
};

// What shows the player that time stands still, and why, where a front end
// can without touching the game's picture (a window's or a terminal's
// title, a line beside the page's picture).
class StandstillShown {
 public:
  virtual ~StandstillShown() = default;
  // Each time the reasons that hold change, on whichever thread changed
  // them, under the standstill's lock: it must not call the standstill.
  virtual void timeStandsStill(StillReasons reasons) = 0;
};

// The one place where time stands still. A front end only says when a
// reason begins and ends; the standstill stops the period clock and the
// sound while any reason holds, and lets both go on from where they stood
// once none does, with nothing lost or caught up. Keys that go down while
// time stands still are not taken, except that the first key after Pause
// ends the pause and is used up. Any thread.
class Standstill {
 public:
  virtual ~Standstill() = default;
  // Calls for one reason pair up; a second hold or a release without a
  // hold does nothing.
  virtual void hold(StillReason reason) = 0;
  virtual void release(StillReason reason) = 0;
  // The Pause key went down: time stands still until the next key goes down.
  virtual void pausePressed() = 0;
};

}  // namespace brimmel
