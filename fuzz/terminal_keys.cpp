// The terminal's key translation fed arbitrary reads. The byte stream itself
// is decoded by curses (get_wch with keypad on), which hands over either a
// character or a key code; this is what the front end does with each.
//
// Input: records of five bytes, the first choosing character or key code (by
// its low bit), the other four the value, little-endian.
//
// Every read becomes one PC key or nothing (or the break): a key is either a
// character code 1-255 with no scan code or code 0 with a scan code; a
// printable ASCII character stays itself.
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "host/terminal/key_translation.h"

namespace {

using namespace brimmel;
using brimmel::fuzz::require;

constexpr std::size_t kRecordBytes = 5;

// The translator as the front end sets it up: with the bound Ctrl and Alt
// keys at the codes it gives them.
KeyTranslator boundTranslator() {
  KeyTranslator translator;
  int index = 0;
  for (const ModifiedKey& key : modifiedKeys()) {
    translator.addRuntimeKey(kBoundKeyBase + index++, key.scanCode);
  }
  return translator;
}

void checkKey(const TerminalKey& result) {
  if (result.kind != TerminalKey::Kind::key) {
    require(result.key == KeyPress{}, "a key that is no key carries a code");
    return;
  }
  const KeyPress key = result.key;
  require((key.code != 0) != (key.scanCode != ScanCode::none),
          "a key with both or neither of a character and a scan code");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const KeyTranslator translator = boundTranslator();
  for (std::size_t at = 0; at + kRecordBytes <= size; at += kRecordBytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
      value |= static_cast<std::uint32_t>(data[at + 1 + i]) << (8 * i);
    if ((data[at] & 1) == 0) {
      const TerminalKey result = translator.fromCharacter(value);
      checkKey(result);
      if (value >= 32 && value < 127) {
        require(result == TerminalKey{TerminalKey::Kind::key,
                                      characterKey(static_cast<std::uint8_t>(value))},
                "a printable ASCII character became another key");
      }
    } else {
      checkKey(translator.fromKeyCode(static_cast<int>(value)));
    }
  }
  return 0;
}
