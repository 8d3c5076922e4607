#pragma once

#include <cstdint>
#include <optional>

namespace brimmel {

// Assembles characters from the terminal's UTF-8 bytes, one byte at a time,
// so that a character split between two reads still arrives whole. A byte
// that cannot stand where it stands is dropped together with the unfinished
// character before it; the bytes after it decode as usual, so one stray byte
// never costs the keys typed behind it.
class Utf8Decoder {
 public:
  // The character that `byte` completes, if any.
  std::optional<char32_t> feed(std::uint8_t byte);

 private:
  char32_t partial_ = 0;
  char32_t smallest_ = 0;  // below this the encoding was longer than needed
  int continuationsNeeded_ = 0;
};

}  // namespace brimmel
