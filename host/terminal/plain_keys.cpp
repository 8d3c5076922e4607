#include "host/terminal/plain_keys.h"

#include <array>
#include <string_view>

namespace brimmel {

namespace {

constexpr char kEscape = 27;

struct Sequence {
  std::string_view bytes;  // after the Esc
  ScanCode scanCode;
};

// What xterm-like terminals send for these keys, in both cursor modes.
constexpr std::array<Sequence, 20> kSequences = {{
    {"[A", ScanCode::up},          {"OA", ScanCode::up},           {"[B", ScanCode::down},
    {"OB", ScanCode::down},        {"[C", ScanCode::right},        {"OC", ScanCode::right},
    {"[D", ScanCode::left},        {"OD", ScanCode::left},         {"[H", ScanCode::home},
    {"OH", ScanCode::home},        {"[1~", ScanCode::home},        {"[F", ScanCode::end},
    {"OF", ScanCode::end},         {"[4~", ScanCode::end},         {"[2~", ScanCode::insert},
    {"[3~", ScanCode::del},        {"[5~", ScanCode::pageUp},      {"[6~", ScanCode::pageDown},
    {"[1;5D", ScanCode::ctrlLeft}, {"[1;5C", ScanCode::ctrlRight},
}};

// A control sequence ends with a byte from '@' to '~' after its parameters;
// a keypad sequence (Esc O) is one character after the O.
bool sequenceDone(std::string_view sequence) {
  if (sequence.size() < 3) return false;
  if (sequence[1] == 'O') return true;
  const char last = sequence.back();
  return last >= '@' && last <= '~';
}

}  // namespace

std::optional<TerminalKey> PlainKeyDecoder::feed(std::uint8_t byte) {
  if (!sequence_.empty()) {
    sequence_.push_back(static_cast<char>(byte));
    // Esc and then anything but '[' or 'O' is Alt with a key: no key here.
    if (sequence_.size() == 2 && byte != '[' && byte != 'O') {
      sequence_.clear();
      return TerminalKey{};
    }
    if (sequenceDone(sequence_)) return endSequence();
    return std::nullopt;
  }
  if (byte == kEscape) {
    sequence_.push_back(kEscape);
    return std::nullopt;
  }
  const std::optional<char32_t> character = utf8_.feed(byte);
  if (!character) return std::nullopt;
  return translator_.fromCharacter(*character);
}

std::optional<TerminalKey> PlainKeyDecoder::flush() {
  if (sequence_.empty()) return std::nullopt;
  const bool lone = sequence_.size() == 1;
  sequence_.clear();
  if (lone) return translator_.fromCharacter(static_cast<char32_t>(kEscape));
  return TerminalKey{};
}

std::optional<TerminalKey> PlainKeyDecoder::endSequence() {
  const std::string_view bytes = std::string_view(sequence_).substr(1);
  TerminalKey key;
  for (const Sequence& known : kSequences) {
    if (known.bytes == bytes) key = TerminalKey{TerminalKey::Kind::key, scanKey(known.scanCode)};
  }
  sequence_.clear();
  return key;
}

}  // namespace brimmel
