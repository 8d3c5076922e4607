#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/key_sink.h"

namespace brimmel {

// A physical key by its USB HID usage number on the keyboard page: SDL's
// scan codes are these numbers, and the browser's KeyboardEvent.code names
// the same keys ("KeyA" is 4, "Enter" 40, "ShiftLeft" 225).
using KeyUsage = std::uint16_t;

// The modifiers and lock states held as a key goes down.
struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;    // the left or right Alt; AltGr is not Alt
  bool altGr = false;  // types characters of the layout, is no Alt
  bool numLock = false;
  bool capsLock = false;
  bool operator==(const KeyModifiers&) const = default;
};

// One key going down: the physical key, what the keyboard layout puts on
// it (the unshifted character, for Ctrl with a letter; 0 where the layout
// gives none), the modifiers, whether it is the key's auto-repeat, and the
// text it typed (UTF-8, "" for none).
struct PhysicalKeyDown {
  KeyUsage usage = 0;
  char32_t layoutCharacter = 0;
  KeyModifiers modifiers;
  bool repeat = false;
  std::string text;
  bool operator==(const PhysicalKeyDown&) const = default;
};

// What a key going down means to the PC: a key for the pending-key queue, a
// key that only goes down (one the PC has no code for, or a character the
// code page lacks), a modifier or lock key going down (Shift, Ctrl, Alt, the
// locks: whether it counts as a key of its own is for LoneModifier to say),
// Ctrl with Pause (Break), the Pause key alone, or nothing at all (a
// modifier's or Pause's auto-repeat).
struct PcKey {
  enum class Kind { none, key, keyDownOnly, modifier, breakKey, pause };
  Kind kind = Kind::none;
  KeyPress key;
  bool operator==(const PcKey&) const = default;
};

// The one table from physical keys to PC keys, for every front end that
// reads physical keys (the window, the browser).
PcKey translatePhysicalKey(const PhysicalKeyDown& down);

// The physical key a KeyboardEvent.code names, if the table knows it.
std::optional<KeyUsage> keyUsageOfDomCode(std::string_view code);

// Every physical key the table knows by name, with its KeyboardEvent.code
// ("" for a key the browser has no name for).
struct PhysicalKeyName {
  KeyUsage usage = 0;
  std::string_view domCode;
};
std::vector<PhysicalKeyName> physicalKeyNames();

}  // namespace brimmel
