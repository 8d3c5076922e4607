#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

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
// Shift, Ctrl, Alt and the lock keys going down give a key without a code;
// their repeats and releases, and the releases of every other key, give
// nothing. A repeat of any other key is that key again, as on the PC.
class KittyKeyDecoder {
 public:
  // `characters` gives the characters and Alt keys their meaning, the same
  // as in the curses decoding.
  explicit KittyKeyDecoder(const KeyTranslator& characters) : characters_(characters) {}

  // The keys these bytes complete; a sequence cut short waits for the rest.
  std::vector<TerminalKey> feed(std::span<const std::uint8_t> bytes);

 private:
  void feedByte(std::uint8_t byte, std::vector<TerminalKey>& keys);
  void finishSequence(std::vector<TerminalKey>& keys);

  const KeyTranslator& characters_;
  Utf8Decoder utf8_;
  // The escape sequence read so far, from its Esc on; empty between them.
  std::string sequence_;
  bool overlong_ = false;  // the sequence went on past what is kept of it
};

}  // namespace brimmel
