#include "host/terminal/key_translation.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "host/terminal/cp437.h"

namespace brimmel {
namespace {

constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kDeleteCharacter = 127;

constexpr TerminalKey character(std::uint8_t code) {
  return TerminalKey{TerminalKey::Kind::key, characterKey(code)};
}
constexpr TerminalKey scan(std::uint8_t scanCode) {
  return TerminalKey{TerminalKey::Kind::key, scanKey(scanCode)};
}

constexpr std::array<ModifiedKey, 11> kModifiedKeys = {{
    {"kLFT5", "\x1b[1;5D", 115},  // Ctrl-Left
    {"kRIT5", "\x1b[1;5C", 116},  // Ctrl-Right
    {"kEND5", "\x1b[1;5F", 117},  // Ctrl-End
    {"kNXT5", "\x1b[6;5~", 118},  // Ctrl-PgDn
    {"kHOM5", "\x1b[1;5H", 119},  // Ctrl-Home
    {"kPRV5", "\x1b[5;5~", 132},  // Ctrl-PgUp
    {"kUP5", "\x1b[1;5A", 141},   // Ctrl-Up
    {"kDN5", "\x1b[1;5B", 145},   // Ctrl-Down
    {"kDC5", "\x1b[3;5~", 147},   // Ctrl-Del
    {"kUP3", "\x1b[1;3A", 152},   // Alt-Up
    {"kDN3", "\x1b[1;3B", 160},   // Alt-Down
}};

// The PC scan codes of the letter keys, 'a' to 'z' (set 1 layout).
constexpr std::array<std::uint8_t, 26> kLetterScanCodes = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,
};

// Alt with 1 to 9 and 0 gives 120 to 129 on the PC.
std::uint8_t altDigitScanCode(char digit) {
  return static_cast<std::uint8_t>(digit == '0' ? 129 : 120 + (digit - '1'));
}

std::optional<std::uint8_t> cursesKeyScanCode(int keyCode) {
  // Shifted navigation keys give the same codes as plain ones on the PC.
  switch (keyCode) {
    case KEY_UP:
    case KEY_SR:
      return 72;
    case KEY_DOWN:
    case KEY_SF:
      return 80;
    case KEY_LEFT:
    case KEY_SLEFT:
      return 75;
    case KEY_RIGHT:
    case KEY_SRIGHT:
      return 77;
    case KEY_HOME:
    case KEY_SHOME:
    case KEY_A1:
      return 71;
    case KEY_END:
    case KEY_SEND:
    case KEY_C1:
      return 79;
    case KEY_PPAGE:
    case KEY_SPREVIOUS:
    case KEY_A3:
      return 73;
    case KEY_NPAGE:
    case KEY_SNEXT:
    case KEY_C3:
      return 81;
    case KEY_IC:
    case KEY_SIC:
      return 82;
    case KEY_DC:
    case KEY_SDC:
      return 83;
    case KEY_BTAB:
      return 15;
    default:
      break;
  }
  if (keyCode >= KEY_F0 && keyCode <= KEY_F(63)) return functionKeyScanCode(keyCode - KEY_F0);
  return std::nullopt;
}

}  // namespace

// The PC numbers F1-F10 of each group in a row and F11, F12 apart.
std::optional<std::uint8_t> functionKeyScanCode(int number) {
  struct Group {
    int firstNumber;
    std::uint8_t f1;
    std::uint8_t f11;
  };
  constexpr std::array<Group, 4> kGroups = {{
      {1, 59, 133},    // plain
      {13, 84, 135},   // Shift
      {25, 94, 137},   // Ctrl
      {49, 104, 139},  // Alt
  }};
  for (const Group& group : kGroups) {
    const int offset = number - group.firstNumber;
    if (offset >= 0 && offset < 10) return static_cast<std::uint8_t>(group.f1 + offset);
    if (offset == 10 || offset == 11) return static_cast<std::uint8_t>(group.f11 + offset - 10);
  }
  return std::nullopt;
}

std::span<const ModifiedKey> modifiedKeys() {
  return kModifiedKeys;
}

bool takesAlt(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

TerminalKey KeyTranslator::fromCharacter(char32_t c) const {
  // Most terminals send DEL for the Backspace key.
  if (c == kDeleteCharacter) return character(kBackspace);
  // tmux sends a line feed for the keypad's Enter in numeric mode.
  if (c == kLineFeed) return character(kEnter);
  // NUL (Ctrl-Space, Ctrl-@) has no character code of its own here.
  if (c == 0) return {};
  const std::optional<std::uint8_t> code = cp437OfUnicode(c);
  if (!code) return {};
  return character(*code);
}

TerminalKey KeyTranslator::fromKeyCode(int keyCode) const {
  switch (keyCode) {
    case KEY_ENTER:
      return character(kEnter);
    case KEY_BACKSPACE:
      return character(kBackspace);
    case KEY_BREAK:
      return TerminalKey{TerminalKey::Kind::breakKey, {}};
    default:
      break;
  }
  if (const std::optional<std::uint8_t> scanCode = cursesKeyScanCode(keyCode)) {
    return scan(*scanCode);
  }
  if (keyCode > kAltKeyBase && keyCode < kAltKeyBase + 128) {
    const char c = static_cast<char>(keyCode - kAltKeyBase);
    if (std::isdigit(static_cast<unsigned char>(c))) return scan(altDigitScanCode(c));
    if (std::isalpha(static_cast<unsigned char>(c))) {
      return scan(kLetterScanCodes[std::tolower(static_cast<unsigned char>(c)) - 'a']);
    }
  }
  if (const auto runtime = runtimeKeys_.find(keyCode); runtime != runtimeKeys_.end()) {
    return scan(runtime->second);
  }
  return {};
}

namespace {

constexpr std::uint32_t kEscape = 27;

bool isCharacter(const RawInput& input, std::uint32_t c) {
  return !input.isKeyCode && input.value == c;
}

// Where the escape sequence starting at `start` (Esc, then '[' or 'O') ends:
// a control sequence runs to its final byte (0x40-0x7E after the parameters),
// a keypad sequence is one character more.
std::size_t sequenceEnd(std::span<const RawInput> burst, std::size_t start) {
  std::size_t i = start + 2;
  if (isCharacter(burst[start + 1], 'O')) return std::min(burst.size(), i + 1);
  while (i < burst.size()) {
    const RawInput& input = burst[i++];
    if (input.isKeyCode || (input.value >= 0x40 && input.value <= 0x7E)) break;
  }
  return i;
}

}  // namespace

std::vector<TerminalKey> translateBurst(std::span<const RawInput> burst,
                                        const KeyTranslator& translator) {
  std::vector<TerminalKey> keys;
  for (std::size_t i = 0; i < burst.size();) {
    const RawInput& input = burst[i];
    if (isCharacter(input, kEscape) && i + 1 < burst.size() &&
        (isCharacter(burst[i + 1], '[') || isCharacter(burst[i + 1], 'O'))) {
      keys.push_back({});
      i = sequenceEnd(burst, i);
      continue;
    }
    ++i;
    if (input.isKeyCode && input.value == KEY_RESIZE) continue;
    keys.push_back(input.isKeyCode ? translator.fromKeyCode(static_cast<int>(input.value))
                                   : translator.fromCharacter(input.value));
  }
  return keys;
}

}  // namespace brimmel
