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
  // For the console; none where the game takes nothing.
  PcKey pcKey;
  // The browser's own: its default runs (a shortcut such as Ctrl+T or F5, a
  // key this page has no use for) and the game sees nothing. Every other
  // key has its default prevented, so that Space does not scroll,
  // Backspace does not go back and Tab does not move the focus.
  bool browserKeeps = false;
};

PageKey decidePageKey(const DomKeyDown& down);

// The same key as the shared table sees it, for a known physical key.
PhysicalKeyDown physicalKeyOf(const DomKeyDown& down, KeyUsage usage);

}  // namespace brimmel
