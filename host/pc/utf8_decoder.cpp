#include "host/pc/utf8_decoder.h"

namespace brimmel {

namespace {
bool isContinuation(std::uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}
bool isSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}
constexpr char32_t kLargest = 0x10FFFF;
}  // namespace

std::optional<char32_t> Utf8Decoder::feed(std::uint8_t byte) {
  if (continuationsNeeded_ > 0) {
    if (isContinuation(byte)) {
      partial_ = (partial_ << 6) | (byte & 0x3F);
      if (--continuationsNeeded_ > 0) return std::nullopt;
      if (partial_ < smallest_ || isSurrogate(partial_) || partial_ > kLargest) return std::nullopt;
      return partial_;
    }
    // The character before was cut short: drop it, and read this byte afresh.
    continuationsNeeded_ = 0;
  }
  if (byte < 0x80) return byte;
  if ((byte & 0xE0) == 0xC0) {
    partial_ = byte & 0x1F;
    smallest_ = 0x80;
    continuationsNeeded_ = 1;
  } else if ((byte & 0xF0) == 0xE0) {
    partial_ = byte & 0x0F;
    smallest_ = 0x800;
    continuationsNeeded_ = 2;
  } else if ((byte & 0xF8) == 0xF0) {
    partial_ = byte & 0x07;
    smallest_ = 0x10000;
    continuationsNeeded_ = 3;
  }
  // A lead byte waits for its continuations; a stray continuation or a byte
  // that no encoding uses is dropped.
  return std::nullopt;
}

}  // namespace brimmel
