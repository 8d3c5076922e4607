/*
 * Turns what curses read into PC keys. A burst is walked from front to back: undecoded escape
 * sequences are collapsed into one key without a code, and everything else goes to the translator
 * as a character or a key code. Key codes are tried against the fixed curses names first, then the
 * Alt range, then the codes added at run time. Whatever finds no match still yields a key of kind
 * none, so the key press itself is not lost.
 */
#include "host/terminal/key_translation.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "host/pc/cp437.h"
#include "host/pc/scan_code_rows.h"

namespace brimmel {
namespace {

constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kDeleteCharacter = 127;

constexpr TerminalKey character(std::uint8_t code) {
  return TerminalKey{TerminalKey::Kind::key, characterKey(code)};
}
constexpr TerminalKey scan(ScanCode scanCode) {
  return TerminalKey{TerminalKey::Kind::key, scanKey(scanCode)};
}

// In the sequences the number before the final character is the modifier bits plus one: Ctrl is 4,
// giving 5, and Alt is 2, giving 3. The Kitty decoder rebuilds these strings and compares them
// whole, so their spelling must stay exact.
constexpr std::array<ModifiedKey, 11> kModifiedKeys = {{
    {"kLFT5", "\x1b[1;5D", ScanCode::ctrlLeft},
    {"kRIT5", "\x1b[1;5C", ScanCode::ctrlRight},
    {"kEND5", "\x1b[1;5F", ScanCode::ctrlEnd},
    {"kNXT5", "\x1b[6;5~", ScanCode::ctrlPageDown},
    {"kHOM5", "\x1b[1;5H", ScanCode::ctrlHome},
    {"kPRV5", "\x1b[5;5~", ScanCode::ctrlPageUp},
    {"kUP5", "\x1b[1;5A", ScanCode::ctrlUp},
    {"kDN5", "\x1b[1;5B", ScanCode::ctrlDown},
    {"kDC5", "\x1b[3;5~", ScanCode::ctrlDel},
    {"kUP3", "\x1b[1;3A", ScanCode::altUp},
    {"kDN3", "\x1b[1;3B", ScanCode::altDown},
}};

std::optional<ScanCode> cursesKeyScanCode(int keyCode) {
  // Shifted navigation keys give the same codes as plain ones on the PC.
  switch (keyCode) {
    case KEY_UP:
    case KEY_SR:
      return ScanCode::up;
    case KEY_DOWN:
    case KEY_SF:
      return ScanCode::down;
    case KEY_LEFT:
    case KEY_SLEFT:
      return ScanCode::left;
    case KEY_RIGHT:
    case KEY_SRIGHT:
      return ScanCode::right;
    case KEY_HOME:
    case KEY_SHOME:
    case KEY_A1:
      return ScanCode::home;
    case KEY_END:
    case KEY_SEND:
    case KEY_C1:
      return ScanCode::end;
    case KEY_PPAGE:
    case KEY_SPREVIOUS:
    case KEY_A3:
      return ScanCode::pageUp;
    case KEY_NPAGE:
    case KEY_SNEXT:
    case KEY_C3:
      return ScanCode::pageDown;
    case KEY_IC:
    case KEY_SIC:
      return ScanCode::insert;
    case KEY_DC:
    case KEY_SDC:
      return ScanCode::del;
    case KEY_BTAB:
      return ScanCode::shiftTab;
    default:
      break;
  }
  // KEY_F0 itself passes this range check but matches no group, so it gives nothing.
  if (keyCode >= KEY_F0 && keyCode <= KEY_F(63)) return functionKeyScanCode(keyCode - KEY_F0);
  return std::nullopt;
}

}  // namespace

// The PC numbers F1-F10 of each group in a row and F11, F12 apart.
std::optional<ScanCode> functionKeyScanCode(int number) {
  struct Group {
    int firstNumber;
    ScanCode f1;
    ScanCode f11;
  };
  constexpr std::array<Group, 4> kGroups = {{
      {1, ScanCode::f1, ScanCode::f11},
      {13, ScanCode::shiftF1, ScanCode::shiftF11},
      {25, ScanCode::ctrlF1, ScanCode::ctrlF11},
      {49, ScanCode::altF1, ScanCode::altF11},
  }};
  // For 30 the offsets are 29, 17 and then 5, which gives the sixth key of the Ctrl row; 35 gives
  // offset 10 there and so the first of the F11 pair. Numbers in no group, such as 0 or 37 to 48,
  // fall through to nothing.
  for (const Group& group : kGroups) {
    const int offset = number - group.firstNumber;
    if (offset >= 0 && offset < 10) return scanCodeAfter(group.f1, offset);
    if (offset == 10 || offset == 11) return scanCodeAfter(group.f11, offset - 10);
  }
  return std::nullopt;
}

std::span<const ModifiedKey> modifiedKeys() {
  return kModifiedKeys;
}

bool takesAlt(char c) {
  // The cast keeps bytes above 127 from reaching isalnum as negative values, which it does not
  // accept.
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
  // A character outside code page 437 still counts as a key going down, only without a code.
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
  if (const std::optional<ScanCode> scanCode = cursesKeyScanCode(keyCode)) {
    return scan(*scanCode);
  }
  // The base alone would be NUL and is left out. Both 0x4061 ('a') and 0x4041 ('A') end as the
  // scan code of Alt-A, since letters are lowered first.
  if (keyCode > kAltKeyBase && keyCode < kAltKeyBase + 128) {
    const char c = static_cast<char>(keyCode - kAltKeyBase);
    if (std::isdigit(static_cast<unsigned char>(c))) return scan(altDigitScanCode(c));
    if (std::isalpha(static_cast<unsigned char>(c))) {
      return scan(
          altLetterScanCode(static_cast<char>(std::tolower(static_cast<unsigned char>(c)))));
    }
  }
  // Looked up last, so a code added at run time cannot override a key already recognised above.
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
  // The caller has checked that the second element exists. The search starts behind it because '['
  // is 0x5B and would itself pass for a final byte. For Esc [ 1 ; 5 D at 0 it starts at 2, stops
  // at D (0x44) and returns 6.
  std::size_t i = start + 2;
  // The limit covers a burst that ends right after the O.
  if (isCharacter(burst[start + 1], 'O')) return std::min(burst.size(), i + 1);
  while (i < burst.size()) {
    const RawInput& input = burst[i++];
    // The index has already moved on, so the element that ends the sequence is consumed with it, a
    // key code included. Without a final byte the sequence takes the rest of the burst.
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
    // An Esc that ends the burst, or has something else behind it, is passed on below as an
    // ordinary character.
    if (isCharacter(input, kEscape) && i + 1 < burst.size() &&
        (isCharacter(burst[i + 1], '[') || isCharacter(burst[i + 1], 'O'))) {
      keys.push_back({});
      i = sequenceEnd(burst, i);
      continue;
    }
    // Advance before the resize check, or its continue would meet the same element forever.
    ++i;
    if (input.isKeyCode && input.value == KEY_RESIZE) continue;
    keys.push_back(input.isKeyCode ? translator.fromKeyCode(static_cast<int>(input.value))
                                   : translator.fromCharacter(input.value));
  }
  return keys;
}

}  // namespace brimmel
