#include "host/terminal/kitty_keys.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string_view>
#include <utility>

namespace brimmel {
namespace {

constexpr std::uint8_t kEscape = 0x1B;
// A sequence longer than this is noise, not a key: it is read to its end
// and dropped.
constexpr std::size_t kLongestSequence = 64;

// The modifier bits: the modifier field less one.
constexpr unsigned kShift = 1;
constexpr unsigned kAlt = 2;
constexpr unsigned kCtrl = 4;
constexpr unsigned kLocks = 64 | 128;  // Caps Lock, Num Lock

// The event sub-field; a press when left out.
constexpr unsigned kPress = 1;
constexpr unsigned kRelease = 3;

// Key codes of the protocol's own (the Private Use Area of Unicode).
constexpr std::uint32_t kFirstPrivateKey = 57344;
constexpr std::uint32_t kLastPrivateKey = 63743;
constexpr std::uint32_t kCapsLock = 57358;
constexpr std::uint32_t kNumLock = 57360;
constexpr std::uint32_t kPause = 57362;
constexpr std::uint32_t kKeypad0 = 57399;
constexpr std::uint32_t kKeypadLeft = 57417;
constexpr std::uint32_t kKeypadBegin = 57427;
constexpr std::uint32_t kLeftShift = 57441;
constexpr std::uint32_t kIsoLevel5Shift = 57454;

constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kBackspaceKey = 127;  // the code the protocol gives Backspace

// One key event, its fields as sent.
struct KeyEvent {
  std::uint32_t number = 1;  // the key code, or the number before ~ or a letter
  char final = 'u';
  unsigned modifiers = 0;  // the bits, locks included
  unsigned event = kPress;
  std::u32string text;
};

constexpr TerminalKey noCode() {
  return TerminalKey{};
}
constexpr TerminalKey scan(ScanCode scanCode) {
  return TerminalKey{TerminalKey::Kind::key, scanKey(scanCode)};
}

// The navigation keys: the form xterm sends them in (a letter after CSI 1,
// or a number before ~) and their PC scan codes.
struct NavigationKey {
  char final;
  std::uint32_t number;
  ScanCode scanCode;
};
constexpr std::array<NavigationKey, 10> kNavigationKeys = {{
    {'A', 1, ScanCode::up},
    {'B', 1, ScanCode::down},
    {'C', 1, ScanCode::right},
    {'D', 1, ScanCode::left},
    {'H', 1, ScanCode::home},
    {'F', 1, ScanCode::end},
    {'~', 2, ScanCode::insert},
    {'~', 3, ScanCode::del},
    {'~', 5, ScanCode::pageUp},
    {'~', 6, ScanCode::pageDown},
}};

// The keypad's navigation keys, KP_Left to KP_Delete: where they stand in
// the table above.
constexpr std::array<std::size_t, 10> kKeypadNavigation = {3, 2, 0, 1, 8, 9, 4, 5, 6, 7};

// What the keypad's other keys type without Num Lock's text: KP_0 to
// KP_Separator.
constexpr std::string_view kKeypadCharacters = "0123456789./*-+\r=,";

// Ctrl with a key of the main block gives a control code; keys not listed
// stay themselves.
std::uint32_t withCtrl(std::uint32_t key) {
  if (key >= 'a' && key <= 'z') return key - 'a' + 1;
  if (key >= '[' && key <= '_') return key - '[' + 27;
  switch (key) {
    case ' ':
    case '@':
    case '2':
      return 0;
    case '3':
      return 27;
    case '4':
      return 28;
    case '5':
      return 29;
    case '6':
    case '~':
      return 30;
    case '7':
    case '/':
      return 31;
    case '8':
    case '?':
      return 127;
    default:
      return key;
  }
}

// The number a function key F1-F12 has in the form terminals send, or 0.
int functionKeyNumber(char final, std::uint32_t number) {
  switch (final) {
    case 'P':
      return 1;
    case 'Q':
      return 2;
    case 'R':
      return 3;
    case 'S':
      return 4;
    case '~':
      break;
    default:
      return 0;
  }
  // 11-15 are F1-F5, 17-21 F6-F10, 23 and 24 F11 and F12.
  if (number >= 11 && number <= 15) return static_cast<int>(number) - 10;
  if (number >= 17 && number <= 21) return static_cast<int>(number) - 11;
  if (number == 23 || number == 24) return static_cast<int>(number) - 12;
  return 0;
}

TerminalKey functionKey(int number, unsigned modifiers) {
  // With Shift, Ctrl or Alt a function key counts on by 12, 24 or 48.
  switch (modifiers) {
    case 0:
      break;
    case kShift:
      number += 12;
      break;
    case kCtrl:
      number += 24;
      break;
    case kAlt:
      number += 48;
      break;
    default:
      return noCode();
  }
  const std::optional<ScanCode> scanCode = functionKeyScanCode(number);
  return scanCode ? scan(*scanCode) : noCode();
}

TerminalKey navigationKey(const NavigationKey& key, unsigned modifiers) {
  // With Shift the navigation keys give their plain codes on the PC.
  if ((modifiers & ~kShift) == 0) return scan(key.scanCode);
  const std::string sequence =
      "\x1b[" + std::to_string(key.number) + ';' + std::to_string(modifiers + 1) + key.final;
  for (const ModifiedKey& modified : modifiedKeys()) {
    if (sequence == modified.xtermSequence) return scan(modified.scanCode);
  }
  return noCode();
}

const NavigationKey* navigationForm(char final, std::uint32_t number) {
  // Home and End also come as 7 ~ and 8 ~.
  if (final == '~' && number == 7) return &kNavigationKeys[4];
  if (final == '~' && number == 8) return &kNavigationKeys[5];
  for (const NavigationKey& key : kNavigationKeys) {
    if (key.final == final && (final != '~' || key.number == number)) return &key;
  }
  return nullptr;
}

bool isModifierOrLock(std::uint32_t key) {
  return (key >= kLeftShift && key <= kIsoLevel5Shift) || (key >= kCapsLock && key <= kNumLock);
}

// The modifier bit that modifier key `key` sets, 0 for the locks and the
// level shifts. The protocol numbers the left keys, then the right ones, as
// Shift, Ctrl, Alt, Super, Hyper and Meta.
unsigned modifierBitOf(std::uint32_t key) {
  constexpr std::array<unsigned, 6> kBits = {kShift, kCtrl, kAlt, 8, 16, 32};
  if (key < kLeftShift || key >= kLeftShift + 2 * kBits.size()) return 0;
  return kBits[(key - kLeftShift) % kBits.size()];
}

// A decimal number, or nothing where the digits are missing or far too many.
std::optional<std::uint32_t> numberOf(std::string_view digits) {
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  std::uint32_t value = 0;
  for (char digit : digits) {
    if (digit < '0' || digit > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(digit - '0');
  }
  return value;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// The fields of `CSI parameters final`; nothing for what is no key event (a
// terminal's answer, whose parameters start with one of < = > ?).
std::optional<KeyEvent> parseKeyEvent(std::string_view parameters, char final) {
  if (!parameters.empty() && parameters.front() >= '<') return std::nullopt;
  KeyEvent event;
  event.final = final;
  const std::vector<std::string_view> fields = split(parameters, ';');
  // A key code that cannot be read is a key without a code.
  event.number = numberOf(split(fields[0], ':')[0]).value_or(final == 'u' ? 0 : 1);
  if (fields.size() > 1) {
    const std::vector<std::string_view> modifiers = split(fields[1], ':');
    if (const auto value = numberOf(modifiers[0]); value && *value > 0)
      event.modifiers = *value - 1;
    if (modifiers.size() > 1) event.event = numberOf(modifiers[1]).value_or(kPress);
  }
  if (fields.size() > 2) {
    for (std::string_view point : split(fields[2], ':')) {
      if (const auto c = numberOf(point)) event.text += static_cast<char32_t>(*c);
    }
  }
  return event;
}

}  // namespace

std::vector<TerminalKey> KittyKeyDecoder::feed(std::span<const std::uint8_t> bytes,
                                               Clock::time_point now) {
  now_ = now;
  std::vector<TerminalKey> keys;
  for (std::uint8_t byte : bytes)
    feedByte(byte, keys);
  return keys;
}

std::optional<TerminalKey> KittyKeyDecoder::heldAloneUntil(Clock::time_point now) {
  if (!loneModifier_.heldAloneUntil(now)) return std::nullopt;
  return noCode();
}

void KittyKeyDecoder::feedByte(std::uint8_t byte, std::vector<TerminalKey>& keys) {
  if (sequence_.empty()) {
    const std::optional<char32_t> c = utf8_.feed(byte);
    if (!c) return;
    if (*c == kEscape) {
      sequence_.push_back(static_cast<char>(kEscape));
    } else {
      loneModifier_.otherKeyDown();
      keys.push_back(characters_.fromCharacter(*c));
    }
    return;
  }
  if (sequence_.size() == 1) {
    if (byte == '[' || byte == 'O') {
      sequence_.push_back(static_cast<char>(byte));
      return;
    }
    // Esc before anything but a sequence is the Esc key of the older
    // encoding, and the byte after it a key of its own.
    sequence_.clear();
    loneModifier_.otherKeyDown();
    keys.push_back(characters_.fromCharacter(kEscape));
    feedByte(byte, keys);
    return;
  }
  const bool keypadSequence = sequence_[1] == 'O';
  if (!keypadSequence && byte >= 0x20 && byte <= 0x3F) {
    if (sequence_.size() < kLongestSequence) {
      sequence_.push_back(static_cast<char>(byte));
    } else {
      overlong_ = true;
    }
    return;
  }
  if (byte < 0x40 || byte > 0x7E) {
    // Not a sequence after all: it is dropped and the byte read afresh.
    sequence_.clear();
    overlong_ = false;
    feedByte(byte, keys);
    return;
  }
  sequence_.push_back(static_cast<char>(byte));
  finishSequence(keys);
}

void KittyKeyDecoder::finishSequence(std::vector<TerminalKey>& keys) {
  if (std::exchange(overlong_, false)) {
    sequence_.clear();
    return;
  }
  const std::string_view parameters = std::string_view(sequence_).substr(2, sequence_.size() - 3);
  const std::optional<KeyEvent> parsed = parseKeyEvent(parameters, sequence_.back());
  sequence_.clear();
  if (!parsed) return;
  const KeyEvent& event = *parsed;
  if (event.final == 'u' && isModifierOrLock(event.number)) {
    if (event.event == kPress) {
      const bool othersHeld = (event.modifiers & ~kLocks & ~modifierBitOf(event.number)) != 0;
      loneModifier_.modifierDown(event.number, othersHeld, now_);
    } else if (event.event == kRelease && loneModifier_.keyUp(event.number)) {
      keys.push_back(noCode());
    }
    return;
  }
  if (event.event == kRelease) return;
  // Every other key going down gives a key, one without a code at least.
  loneModifier_.otherKeyDown();
  const unsigned modifiers = event.modifiers & ~kLocks;
  const auto typeText = [&] {
    for (char32_t c : event.text)
      keys.push_back(characters_.fromCharacter(c));
  };

  if (event.final != 'u') {
    if (const int number = functionKeyNumber(event.final, event.number)) {
      keys.push_back(functionKey(number, modifiers));
    } else if (const NavigationKey* navigation = navigationForm(event.final, event.number)) {
      keys.push_back(navigationKey(*navigation, modifiers));
    } else if (event.final == 'Z') {
      keys.push_back(scan(ScanCode::shiftTab));  // the older form of Shift-Tab
    } else {
      keys.push_back(noCode());
    }
    return;
  }

  const std::uint32_t key = event.number;
  if (key >= kKeypad0 && key <= kKeypadBegin) {
    if (!event.text.empty()) {
      typeText();
    } else if (key >= kKeypadLeft && key < kKeypadBegin) {
      keys.push_back(
          navigationKey(kNavigationKeys[kKeypadNavigation[key - kKeypadLeft]], modifiers));
    } else if (key < kKeypadLeft) {
      keys.push_back(characters_.fromCharacter(kKeypadCharacters[key - kKeypad0]));
    } else {
      keys.push_back(noCode());  // the keypad's 5 without Num Lock
    }
    return;
  }
  if (key >= kFirstPrivateKey && key <= kLastPrivateKey) {
    // Ctrl with Pause is the PC's Break, Pause without Ctrl the pause; the
    // other keys of the protocol's own (F13 on, the media keys, Print
    // Screen) have no PC code.
    if (key != kPause) {
      keys.push_back(noCode());
    } else {
      keys.push_back(TerminalKey{
          (modifiers & kCtrl) != 0 ? TerminalKey::Kind::breakKey : TerminalKey::Kind::pause, {}});
    }
    return;
  }
  switch (key) {
    case kEscape:
    case kEnter:
    case kBackspaceKey:
      keys.push_back(characters_.fromCharacter(key));
      return;
    case kTab:
      keys.push_back((modifiers & kShift) != 0 ? scan(ScanCode::shiftTab)
                                               : characters_.fromCharacter(kTab));
      return;
    default:
      break;
  }
  if ((modifiers & kCtrl) != 0) {
    keys.push_back(characters_.fromCharacter(withCtrl(key)));
  } else if ((modifiers & kAlt) != 0 && key < 0x80 && takesAlt(static_cast<char>(key))) {
    keys.push_back(characters_.fromKeyCode(kAltKeyBase + static_cast<int>(key)));
  } else if (!event.text.empty()) {
    typeText();
  } else {
    // No text sent along: the key's own character, in capitals with Shift.
    const bool capitals = (modifiers & kShift) != 0;
    keys.push_back(characters_.fromCharacter(
        capitals && key < 0x80 ? static_cast<char32_t>(std::toupper(static_cast<int>(key))) : key));
  }
}

}  // namespace brimmel
