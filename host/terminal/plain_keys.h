#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/pc/utf8_decoder.h"
#include "host/terminal/key_translation.h"

namespace brimmel {

// The keys in the bytes that a terminal in raw mode sends, read without
// curses: UTF-8 characters, and the escape sequences of the navigation keys
// that line input uses. A sequence it does not know stands for no key; Esc
// alone is known only once no byte follows it soon (see flush).
class PlainKeyDecoder {
 public:
  // The key that `byte` completes, if any.
  std::optional<TerminalKey> feed(std::uint8_t byte);

  // True while an Esc waits for the bytes that may follow it.
  bool waiting() const { return !sequence_.empty(); }
  // No byte followed soon: a lone Esc is the Esc key; a sequence cut short
  // is no key.
  std::optional<TerminalKey> flush();

 private:
  std::optional<TerminalKey> endSequence();

  KeyTranslator translator_;
  Utf8Decoder utf8_;
  // The bytes of an escape sequence so far, Esc first.
  std::string sequence_;
};

}  // namespace brimmel
