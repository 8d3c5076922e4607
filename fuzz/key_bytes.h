#pragma once

// Key presses from fuzz bytes: a byte is the key of that character code,
// except 0, which takes the next byte as the scan code of a key without a
// character; 0 and 0 is Ctrl-Break.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "host/key_sink.h"

namespace brimmel::fuzz {

struct FuzzKey {
  bool isBreak = false;
  KeyPress key;
};

inline std::vector<FuzzKey> keysOf(std::span<const std::uint8_t> bytes) {
  std::vector<FuzzKey> keys;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != 0) {
      keys.push_back({false, characterKey(bytes[i])});
    } else if (i + 1 < bytes.size()) {
      ++i;
      keys.push_back(bytes[i] == 0 ? FuzzKey{true, {}}
                                   : FuzzKey{false, scanKey(static_cast<ScanCode>(bytes[i]))});
    }
  }
  return keys;
}

}  // namespace brimmel::fuzz
