#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace brimmel {

// When Shift, Ctrl, Alt or a lock key counts as a key going down of its own.
// Pressed alone it must end "press any key", but held for another key (a
// front end's own Shift+F11 or Alt+Enter, a terminal's or a browser's
// shortcut) it must not. So a modifier's key-down counts only on its
// release, where no other key went down while it was held, or once it has
// been held alone for kHeldAlone; a modifier held with another never counts.
// Plain data for one thread; the time is given with each call.
class LoneModifier {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kHeldAlone = std::chrono::milliseconds(500);

  // The modifier `key` went down, not its auto-repeat: any number the front
  // end knows its keys by. `othersHeld` says whether the keyboard held
  // another modifier as it went down, which makes it no lone modifier.
  void modifierDown(std::uint32_t key, bool othersHeld, Clock::time_point now);
  // Any other key went down, the front end's own keys among them.
  void otherKeyDown();
  // The key `key` went up: true where that makes a lone modifier's key-down.
  bool keyUp(std::uint32_t key);
  // True once where the lone modifier has now been held for kHeldAlone.
  bool heldAloneUntil(Clock::time_point now);
  // When heldAloneUntil comes true, if nothing else happens first.
  std::optional<Clock::time_point> due() const;

 private:
  struct Candidate {
    std::uint32_t key = 0;
    Clock::time_point since;
    bool counted = false;  // its key-down has been given already
  };
  std::optional<Candidate> candidate_;
};

}  // namespace brimmel
