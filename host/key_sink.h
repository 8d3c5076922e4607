#pragma once

#include <cstdint>

namespace brimmel {

// The PC keyboard scan code that stands for a key without a character in the
// pending-key queue: pollKey gives code 0 followed by this number. Shift, Ctrl
// and Alt make keys of their own, each with its own number. Any byte may
// arrive from a host; the names are the keys this program knows.
enum class ScanCode : std::uint8_t {
  none = 0,       // a character key carries no scan code
  shiftTab = 15,  // Shift with Tab (Tab alone is character 9)
  ctrlTab = 148,
  altTab = 165,

  // Alt with a letter: the letter key's own code, the rows of the keyboard
  // read left to right (Q to P, A to L, Z to M).
  altQ = 16,
  altW = 17,
  altE = 18,
  altR = 19,
  altT = 20,
  altY = 21,
  altU = 22,
  altI = 23,
  altO = 24,
  altP = 25,
  altA = 30,
  altS = 31,
  altD = 32,
  altF = 33,
  altG = 34,
  altH = 35,
  altJ = 36,
  altK = 37,
  altL = 38,
  altZ = 44,
  altX = 45,
  altC = 46,
  altV = 47,
  altB = 48,
  altN = 49,
  altM = 50,

  // F1 to F10 lie in a row, 59 to 68; so do their Shift (84-93), Ctrl
  // (94-103) and Alt (104-113) forms. F11 and F12 came later and lie apart.
  f1 = 59,
  f2 = 60,
  f3 = 61,
  f4 = 62,
  f5 = 63,
  f6 = 64,
  f7 = 65,
  f8 = 66,
  f9 = 67,
  f10 = 68,
  shiftF1 = 84,
  shiftF10 = 93,
  ctrlF1 = 94,
  ctrlF10 = 103,
  altF1 = 104,
  altF10 = 113,
  f11 = 133,
  f12 = 134,
  shiftF11 = 135,
  shiftF12 = 136,
  ctrlF11 = 137,
  ctrlF12 = 138,
  altF11 = 139,
  altF12 = 140,

  // The navigation keys; with Shift they give the same codes.
  home = 71,
  up = 72,
  pageUp = 73,
  left = 75,
  right = 77,
  end = 79,
  down = 80,
  pageDown = 81,
  insert = 82,
  del = 83,

  // The navigation keys with Ctrl or Alt.
  ctrlLeft = 115,
  ctrlRight = 116,
  ctrlEnd = 117,
  ctrlPageDown = 118,
  ctrlHome = 119,
  ctrlPageUp = 132,
  ctrlUp = 141,
  ctrlDown = 145,
  ctrlInsert = 146,
  ctrlDel = 147,
  altHome = 151,
  altUp = 152,
  altPageUp = 153,
  altLeft = 155,
  altRight = 157,
  altEnd = 159,
  altDown = 160,
  altPageDown = 161,
  altInsert = 162,
  altDel = 163,

  // Alt with 1 to 9 and then 0: the digits in the order of the top row.
  alt1 = 120,
  alt2 = 121,
  alt3 = 122,
  alt4 = 123,
  alt5 = 124,
  alt6 = 125,
  alt7 = 126,
  alt8 = 127,
  alt9 = 128,
  alt0 = 129,
  altMinus = 130,
  altEquals = 131,
};

// One key press as the keyboard delivers it: a character code 1-255 and no
// scan code, or code 0 and the scan code of a key without a character.
struct KeyPress {
  std::uint8_t code = 0;
  ScanCode scanCode = ScanCode::none;
  bool operator==(const KeyPress&) const = default;
};

inline constexpr KeyPress characterKey(std::uint8_t code) {
  return KeyPress{code, ScanCode::none};
}
inline constexpr KeyPress scanKey(ScanCode scanCode) {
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
