#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/pc/lone_modifier.h"
#include "host/pc/utf8_decoder.h"
#include "host/terminal/key_translation.h"

namespace brimmel {

// Turns what a terminal sends under the kitty keyboard protocol (with the
// flags for disambiguation, event types, all keys as escape codes and their
// text) into PC keys, straight from the bytes: curses does not know these
// sequences. A key event is `CSI code[:alternates] ; modifiers[:event] ;
// text u`, or for the navigation and function keys `CSI number ; modifiers
// ~` and `CSI 1 ; modifiers letter`; every field after the first may be left
// out. Plain text (a paste) and the older sequences decode too, so the bytes
// typed before the protocol was switched on lose nothing.
//
// Shift, Ctrl, Alt and the lock keys pressed alone give a key without a
// code, on their release or once held alone long enough (LoneModifier); held
// for another key, a terminal's own shortcut among them, they give nothing.
// Their repeats, and the releases of every other key, give nothing. A
// repeat of any other key is that key again, as on the PC.
class KittyKeyDecoder {
 public:
  using Clock = LoneModifier::Clock;

  // `characters` gives the characters and Alt keys their meaning, the same
  // as in the curses decoding.
  explicit KittyKeyDecoder(const KeyTranslator& characters) : characters_(characters) {}

  // The keys these bytes, read at `now`, complete; a sequence cut short
  // waits for the rest.
  std::vector<TerminalKey> feed(std::span<const std::uint8_t> bytes, Clock::time_point now);

  // A modifier held alone until `now`, once: a key without a code.
  std::optional<TerminalKey> heldAloneUntil(Clock::time_point now);
  // When heldAloneUntil gives a key, if no key goes down or up first.
  std::optional<Clock::time_point> due() const { return loneModifier_.due(); }

 private:
  void feedByte(std::uint8_t byte, std::vector<TerminalKey>& keys);
  void finishSequence(std::vector<TerminalKey>& keys);

  const KeyTranslator& characters_;
  LoneModifier loneModifier_;
  Clock::time_point now_;  // when the bytes being fed were read
  Utf8Decoder utf8_;
  // The escape sequence read so far, from its Esc on; empty between them.
  std::string sequence_;
  bool overlong_ = false;  // the sequence went on past what is kept of it
};

}  // namespace brimmel
