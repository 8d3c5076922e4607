#pragma once

#include <cstdint>

namespace brimmel {

// One key press as the keyboard delivers it: a character code 1-255, or code
// 0 and the PC scan code of a key without a character (72 is Up, 59 is F1).
struct KeyPress {
  std::uint8_t code = 0;
  std::uint8_t scanCode = 0;
  bool operator==(const KeyPress&) const = default;
};

inline constexpr KeyPress characterKey(std::uint8_t code) {
  return KeyPress{code, 0};
}
inline constexpr KeyPress scanKey(std::uint8_t scanCode) {
  return KeyPress{0, scanCode};
}

// Where a key source delivers what the player presses. Safe to call from any
// thread at any time; every call only queues or flags, it never waits for the
// game.
class KeySink {
 public:
  virtual ~KeySink() = default;

  // A key that produces a character or is a key without a character: it joins
  // the pending-key queue and counts as a key going down.
  virtual void keyPressed(KeyPress key) = 0;

  // A key going down that adds nothing to the queue (Shift, Ctrl, Alt, the
  // lock keys), for hosts that can report one.
  virtual void keyDownOnly() = 0;

  // Ctrl-Break: never queued; records a stop request and counts as a key
  // going down.
  virtual void breakPressed() = 0;
};

}  // namespace brimmel
