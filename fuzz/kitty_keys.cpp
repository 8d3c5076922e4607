// The kitty keyboard protocol's decoder fed arbitrary bytes, as a terminal
// (or a paste, or line noise) might send them.
//
// Input: the first byte says where to cut the rest in two; the rest is the
// terminal's bytes.
//
// Every key is either a character code with no scan code or code 0 with a
// scan code; what is no key carries no code; and the keys do not depend on
// how the bytes were split between reads.
#include "host/terminal/kitty_keys.h"

#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/fuzz_check.h"

namespace {

using namespace brimmel;
using brimmel::fuzz::require;

void checkKey(const TerminalKey& result) {
  if (result.kind != TerminalKey::Kind::key) {
    require(result.key == KeyPress{}, "a key that is no key carries a code");
    return;
  }
  require((result.key.code != 0) != (result.key.scanCode != ScanCode::none),
          "a key with both or neither of a character and a scan code");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const KeyTranslator translator;
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  const std::size_t cut = bytes.empty() ? 0 : data[0] % (bytes.size() + 1);

  const KittyKeyDecoder::Clock::time_point now{};
  KittyKeyDecoder whole(translator);
  const std::vector<TerminalKey> keys = whole.feed(bytes, now);
  for (const TerminalKey& key : keys)
    checkKey(key);

  KittyKeyDecoder split(translator);
  std::vector<TerminalKey> splitKeys = split.feed(bytes.first(cut), now);
  const std::vector<TerminalKey> rest = split.feed(bytes.subspan(cut), now);
  splitKeys.insert(splitKeys.end(), rest.begin(), rest.end());
  require(splitKeys == keys, "the keys depend on where the reads were cut");
  return 0;
}
