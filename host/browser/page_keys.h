#pragma once

#include <string>

#include "host/pc/physical_keys.h"

namespace brimmel {

// A key going down on the page, as its KeyboardEvent tells it: the physical
// key (code), what the layout made of it (key: one character, or a name
// such as "Shift" or "ArrowLeft"), the modifiers and locks held, and
// whether it is the key's auto-repeat.
struct DomKeyDown {
  std::string code;
  std::string key;
  KeyModifiers modifiers;
  bool meta = false;
  bool repeat = false;
};

// What the page does with a key going down.
struct PageKey {
  // For the console; none where the game takes nothing. A modifier's
  // key-down is a modifier even where the browser keeps it, so that the
  // lone-modifier rule sees it.
  PcKey pcKey;
  // The browser's own: its default runs and the game sees nothing. These are
  // F5, F11 and F12, every key with Ctrl, Alt or the system key (Meta) but
  // Ctrl+Pause (Break), and keys that neither the key table knows nor type
  // anything (media keys). Every other key has its default prevented, so
  // that Space does not scroll, Backspace does not go back, Tab does not
  // move the focus and / and ' do not open a quick find.
  bool browserKeeps = false;
};

// Plain data only: the page asks this before it hands the key to the game,
// since a call into the game itself may be suspended and answer nothing.
PageKey decidePageKey(const DomKeyDown& down);

// Whether a modifier other than the one going down is held with it, so that
// it is no modifier pressed alone. AltGr is the right-hand Alt itself.
bool otherModifiersHeld(const DomKeyDown& down);

// The same key as the shared table sees it, for a known physical key.
PhysicalKeyDown physicalKeyOf(const DomKeyDown& down, KeyUsage usage);

}  // namespace brimmel
