/*
 * Turns a key going down on a modern keyboard into what the PC keyboard would have delivered: a
 * character, a scan code, or a kind that queues nothing. One table, kRows, says for each key what
 * role it plays and which scan codes it has. translatePhysicalKey() looks the key up there and
 * then tries the meanings in a fixed order: modifiers and Pause, navigation and function keys,
 * Alt, Ctrl, control codes, and last the text. The lookups by DOM code read the same table, so a
 * key added there is known to all of them.
 */
#include "host/pc/physical_keys.h"

#include <array>
#include <cstdint>

#include "host/pc/cp437.h"
#include "host/pc/scan_code_rows.h"
#include "host/pc/utf8_decoder.h"

namespace brimmel {
namespace {

// The USB HID usages of the keyboard page that the PC's keys depend on.
constexpr KeyUsage kUsageA = 4;
// Letters run in alphabetical order here, 4 to 29, while the Alt scan codes follow the rows of the
// keyboard: A is 4 and altA 30, B is 5 and altB 48. No fixed offset leads from one to the other,
// so kRows pairs them one by one.
constexpr KeyUsage kUsageB = 5;
constexpr KeyUsage kUsageC = 6;
constexpr KeyUsage kUsageD = 7;
constexpr KeyUsage kUsageE = 8;
constexpr KeyUsage kUsageF = 9;
constexpr KeyUsage kUsageG = 10;
constexpr KeyUsage kUsageH = 11;
constexpr KeyUsage kUsageI = 12;
constexpr KeyUsage kUsageJ = 13;
constexpr KeyUsage kUsageK = 14;
constexpr KeyUsage kUsageL = 15;
constexpr KeyUsage kUsageM = 16;
constexpr KeyUsage kUsageN = 17;
constexpr KeyUsage kUsageO = 18;
constexpr KeyUsage kUsageP = 19;
constexpr KeyUsage kUsageQ = 20;
constexpr KeyUsage kUsageR = 21;
constexpr KeyUsage kUsageS = 22;
constexpr KeyUsage kUsageT = 23;
constexpr KeyUsage kUsageU = 24;
constexpr KeyUsage kUsageV = 25;
constexpr KeyUsage kUsageW = 26;
constexpr KeyUsage kUsageX = 27;
constexpr KeyUsage kUsageY = 28;
constexpr KeyUsage kUsageZ = 29;
constexpr KeyUsage kUsage1 = 30;
constexpr KeyUsage kUsage2 = 31;
constexpr KeyUsage kUsage3 = 32;
constexpr KeyUsage kUsage4 = 33;
constexpr KeyUsage kUsage5 = 34;
constexpr KeyUsage kUsage6 = 35;
constexpr KeyUsage kUsage7 = 36;
constexpr KeyUsage kUsage8 = 37;
constexpr KeyUsage kUsage9 = 38;
// 0 comes after 9, the same order as alt1 to alt0.
constexpr KeyUsage kUsage0 = 39;
constexpr KeyUsage kUsageEnter = 40;
constexpr KeyUsage kUsageEscape = 41;
constexpr KeyUsage kUsageBackspace = 42;
constexpr KeyUsage kUsageTab = 43;
constexpr KeyUsage kUsageSpace = 44;
constexpr KeyUsage kUsageMinus = 45;
constexpr KeyUsage kUsageEquals = 46;
constexpr KeyUsage kUsageCapsLock = 57;
constexpr KeyUsage kUsageF1 = 58;
constexpr KeyUsage kUsageF2 = 59;
constexpr KeyUsage kUsageF3 = 60;
constexpr KeyUsage kUsageF4 = 61;
constexpr KeyUsage kUsageF5 = 62;
constexpr KeyUsage kUsageF6 = 63;
constexpr KeyUsage kUsageF7 = 64;
constexpr KeyUsage kUsageF8 = 65;
constexpr KeyUsage kUsageF9 = 66;
constexpr KeyUsage kUsageF10 = 67;
constexpr KeyUsage kUsageScrollLock = 71;
constexpr KeyUsage kUsagePause = 72;
constexpr KeyUsage kUsageInsert = 73;
constexpr KeyUsage kUsageHome = 74;
constexpr KeyUsage kUsagePageUp = 75;
constexpr KeyUsage kUsageDelete = 76;
constexpr KeyUsage kUsageEnd = 77;
constexpr KeyUsage kUsagePageDown = 78;
constexpr KeyUsage kUsageRight = 79;
constexpr KeyUsage kUsageLeft = 80;
constexpr KeyUsage kUsageDown = 81;
constexpr KeyUsage kUsageUp = 82;
constexpr KeyUsage kUsageNumLock = 83;
constexpr KeyUsage kUsageKeypadEnter = 88;
constexpr KeyUsage kUsageKeypad1 = 89;
constexpr KeyUsage kUsageKeypad2 = 90;
constexpr KeyUsage kUsageKeypad3 = 91;
constexpr KeyUsage kUsageKeypad4 = 92;
// The keypad's 5 (93) lies between 4 and 6 and has no row in kRows: it types its text, and without
// text or modifiers it only counts as a key going down.
constexpr KeyUsage kUsageKeypad6 = 94;
constexpr KeyUsage kUsageKeypad7 = 95;
constexpr KeyUsage kUsageKeypad8 = 96;
constexpr KeyUsage kUsageKeypad9 = 97;
constexpr KeyUsage kUsageKeypad0 = 98;
constexpr KeyUsage kUsageKeypadPoint = 99;
// The right-hand modifiers follow the left-hand ones in the same order, each 4 higher: left Ctrl
// is 224, right Ctrl 228.
constexpr KeyUsage kUsageLeftCtrl = 224;
constexpr KeyUsage kUsageLeftShift = 225;
constexpr KeyUsage kUsageLeftAlt = 226;
constexpr KeyUsage kUsageLeftMeta = 227;
constexpr KeyUsage kUsageRightCtrl = 228;
constexpr KeyUsage kUsageRightShift = 229;
constexpr KeyUsage kUsageRightAlt = 230;
constexpr KeyUsage kUsageRightMeta = 231;
// AltGr where the keyboard layout makes it a key of its own: past the
// keyboard page, in the number SDL gives it.
constexpr KeyUsage kUsageModeSwitch = 257;

// What decides a key's meaning on the PC, beyond the text it types.
enum class Role : std::uint8_t {
  typing,       // Alt or Ctrl with it gives a code of its own (letters, digits, - and =)
  functionKey,  // F1 to F10: a scan code alone and with Shift, Ctrl or Alt
  navigation,   // a scan code alone, with Ctrl and with Alt
  keypad,       // a digit or point with Num Lock's text, else a navigation key
  enter,
  escape,
  backspace,
  tab,
  space,
  modifier,  // Shift, Ctrl, Alt, the Windows keys, AltGr and the locks
  pause,
};

// One physical key. A scan code left at none means that the row offers no code for that
// combination, and code that reads the field without checking it must first know from the role
// that it is filled.
struct KeyRow {
  KeyUsage usage;
  std::string_view domCode;
  Role role;
  ScanCode plain = ScanCode::none;  // alone (F1-F10: the first of its row, f1 for F1)
  ScanCode ctrl = ScanCode::none;   // with Ctrl (navigation keys)
  ScanCode alt = ScanCode::none;    // with Alt
};

// Only the Alt code is stored: alone such a key gives its text, and with Ctrl the layout's
// character decides.
constexpr KeyRow typingKey(KeyUsage usage, std::string_view domCode, ScanCode alt) {
  return KeyRow{usage, domCode, Role::typing, ScanCode::none, ScanCode::none, alt};
}
// The Ctrl and Alt fields stay none, because functionKeyCode() works those forms out from the
// plain code.
constexpr KeyRow functionKey(KeyUsage usage, std::string_view domCode, ScanCode plain) {
  return KeyRow{usage, domCode, Role::functionKey, plain};
}
constexpr KeyRow navigationKey(KeyUsage usage, std::string_view domCode, ScanCode plain,
                               ScanCode ctrl, ScanCode alt) {
  return KeyRow{usage, domCode, Role::navigation, plain, ctrl, alt};
}
// The keypad's key gives the navigation key `navigation`'s codes.
constexpr KeyRow keypadKey(KeyUsage usage, std::string_view domCode, const KeyRow& navigation) {
  // Copying the codes from the navigation row keeps the two keys in step: Numpad7 gets Home's 71,
  // 119 with Ctrl and 151 with Alt.
  return KeyRow{usage, domCode, Role::keypad, navigation.plain, navigation.ctrl, navigation.alt};
}
constexpr KeyRow roleKey(KeyUsage usage, std::string_view domCode, Role role,
                         ScanCode alt = ScanCode::none) {
  return KeyRow{usage, domCode, role, ScanCode::none, ScanCode::none, alt};
}

// The navigation rows have names because each is used twice, as a row of kRows and as the source
// of a keypad row.
constexpr KeyRow kHome =
    navigationKey(kUsageHome, "Home", ScanCode::home, ScanCode::ctrlHome, ScanCode::altHome);
constexpr KeyRow kUp =
    navigationKey(kUsageUp, "ArrowUp", ScanCode::up, ScanCode::ctrlUp, ScanCode::altUp);
constexpr KeyRow kPageUp = navigationKey(kUsagePageUp, "PageUp", ScanCode::pageUp,
                                         ScanCode::ctrlPageUp, ScanCode::altPageUp);
constexpr KeyRow kLeft =
    navigationKey(kUsageLeft, "ArrowLeft", ScanCode::left, ScanCode::ctrlLeft, ScanCode::altLeft);
constexpr KeyRow kRight = navigationKey(kUsageRight, "ArrowRight", ScanCode::right,
                                        ScanCode::ctrlRight, ScanCode::altRight);
constexpr KeyRow kEnd =
    navigationKey(kUsageEnd, "End", ScanCode::end, ScanCode::ctrlEnd, ScanCode::altEnd);
constexpr KeyRow kDown =
    navigationKey(kUsageDown, "ArrowDown", ScanCode::down, ScanCode::ctrlDown, ScanCode::altDown);
constexpr KeyRow kPageDown = navigationKey(kUsagePageDown, "PageDown", ScanCode::pageDown,
                                           ScanCode::ctrlPageDown, ScanCode::altPageDown);
constexpr KeyRow kInsert = navigationKey(kUsageInsert, "Insert", ScanCode::insert,
                                         ScanCode::ctrlInsert, ScanCode::altInsert);
constexpr KeyRow kDelete =
    navigationKey(kUsageDelete, "Delete", ScanCode::del, ScanCode::ctrlDel, ScanCode::altDel);

// Keys not in the table type their text and nothing else: the punctuation,
// the keypad's operators, and keys the PC lacks.
constexpr std::array kRows = {
    typingKey(kUsageA, "KeyA", ScanCode::altA),
    typingKey(kUsageB, "KeyB", ScanCode::altB),
    typingKey(kUsageC, "KeyC", ScanCode::altC),
    typingKey(kUsageD, "KeyD", ScanCode::altD),
    typingKey(kUsageE, "KeyE", ScanCode::altE),
    typingKey(kUsageF, "KeyF", ScanCode::altF),
    typingKey(kUsageG, "KeyG", ScanCode::altG),
    typingKey(kUsageH, "KeyH", ScanCode::altH),
    typingKey(kUsageI, "KeyI", ScanCode::altI),
    typingKey(kUsageJ, "KeyJ", ScanCode::altJ),
    typingKey(kUsageK, "KeyK", ScanCode::altK),
    typingKey(kUsageL, "KeyL", ScanCode::altL),
    typingKey(kUsageM, "KeyM", ScanCode::altM),
    typingKey(kUsageN, "KeyN", ScanCode::altN),
    typingKey(kUsageO, "KeyO", ScanCode::altO),
    typingKey(kUsageP, "KeyP", ScanCode::altP),
    typingKey(kUsageQ, "KeyQ", ScanCode::altQ),
    typingKey(kUsageR, "KeyR", ScanCode::altR),
    typingKey(kUsageS, "KeyS", ScanCode::altS),
    typingKey(kUsageT, "KeyT", ScanCode::altT),
    typingKey(kUsageU, "KeyU", ScanCode::altU),
    typingKey(kUsageV, "KeyV", ScanCode::altV),
    typingKey(kUsageW, "KeyW", ScanCode::altW),
    typingKey(kUsageX, "KeyX", ScanCode::altX),
    typingKey(kUsageY, "KeyY", ScanCode::altY),
    typingKey(kUsageZ, "KeyZ", ScanCode::altZ),
    typingKey(kUsage1, "Digit1", ScanCode::alt1),
    typingKey(kUsage2, "Digit2", ScanCode::alt2),
    typingKey(kUsage3, "Digit3", ScanCode::alt3),
    typingKey(kUsage4, "Digit4", ScanCode::alt4),
    typingKey(kUsage5, "Digit5", ScanCode::alt5),
    typingKey(kUsage6, "Digit6", ScanCode::alt6),
    typingKey(kUsage7, "Digit7", ScanCode::alt7),
    typingKey(kUsage8, "Digit8", ScanCode::alt8),
    typingKey(kUsage9, "Digit9", ScanCode::alt9),
    typingKey(kUsage0, "Digit0", ScanCode::alt0),
    typingKey(kUsageMinus, "Minus", ScanCode::altMinus),
    typingKey(kUsageEquals, "Equal", ScanCode::altEquals),
    roleKey(kUsageEnter, "Enter", Role::enter),
    roleKey(kUsageKeypadEnter, "NumpadEnter", Role::enter),
    roleKey(kUsageEscape, "Escape", Role::escape),
    roleKey(kUsageBackspace, "Backspace", Role::backspace),
    roleKey(kUsageTab, "Tab", Role::tab, ScanCode::altTab),
    roleKey(kUsageSpace, "Space", Role::space),
    functionKey(kUsageF1, "F1", ScanCode::f1),
    functionKey(kUsageF2, "F2", ScanCode::f2),
    functionKey(kUsageF3, "F3", ScanCode::f3),
    functionKey(kUsageF4, "F4", ScanCode::f4),
    functionKey(kUsageF5, "F5", ScanCode::f5),
    functionKey(kUsageF6, "F6", ScanCode::f6),
    functionKey(kUsageF7, "F7", ScanCode::f7),
    functionKey(kUsageF8, "F8", ScanCode::f8),
    functionKey(kUsageF9, "F9", ScanCode::f9),
    functionKey(kUsageF10, "F10", ScanCode::f10),
    kHome,
    kUp,
    kPageUp,
    kLeft,
    kRight,
    kEnd,
    kDown,
    kPageDown,
    kInsert,
    kDelete,
    keypadKey(kUsageKeypad7, "Numpad7", kHome),
    keypadKey(kUsageKeypad8, "Numpad8", kUp),
    keypadKey(kUsageKeypad9, "Numpad9", kPageUp),
    keypadKey(kUsageKeypad4, "Numpad4", kLeft),
    keypadKey(kUsageKeypad6, "Numpad6", kRight),
    keypadKey(kUsageKeypad1, "Numpad1", kEnd),
    keypadKey(kUsageKeypad2, "Numpad2", kDown),
    keypadKey(kUsageKeypad3, "Numpad3", kPageDown),
    keypadKey(kUsageKeypad0, "Numpad0", kInsert),
    keypadKey(kUsageKeypadPoint, "NumpadDecimal", kDelete),
    roleKey(kUsageLeftShift, "ShiftLeft", Role::modifier),
    roleKey(kUsageRightShift, "ShiftRight", Role::modifier),
    roleKey(kUsageLeftCtrl, "ControlLeft", Role::modifier),
    roleKey(kUsageRightCtrl, "ControlRight", Role::modifier),
    roleKey(kUsageLeftAlt, "AltLeft", Role::modifier),
    roleKey(kUsageRightAlt, "AltRight", Role::modifier),
    roleKey(kUsageLeftMeta, "MetaLeft", Role::modifier),
    roleKey(kUsageRightMeta, "MetaRight", Role::modifier),
    roleKey(kUsageModeSwitch, "", Role::modifier),
    roleKey(kUsageCapsLock, "CapsLock", Role::modifier),
    roleKey(kUsageNumLock, "NumLock", Role::modifier),
    roleKey(kUsageScrollLock, "ScrollLock", Role::modifier),
    roleKey(kUsagePause, "Pause", Role::pause),
};

// Null for a key outside the table, which is an ordinary case (a comma, say), so callers must
// check. The pointer leads into the constant table and stays valid. With two rows of the same
// usage the first would win.
const KeyRow* rowOf(KeyUsage usage) {
  for (const KeyRow& row : kRows) {
    if (row.usage == usage) return &row;
  }
  return nullptr;
}

constexpr std::uint8_t kTabCode = 9;
constexpr std::uint8_t kLineFeed = 10;  // Ctrl+Enter
constexpr std::uint8_t kEnterCode = 13;
constexpr std::uint8_t kEscapeCode = 27;
constexpr std::uint8_t kBackspaceCode = 8;
constexpr std::uint8_t kSpaceCode = 32;
constexpr std::uint8_t kDeleteCode = 127;  // Ctrl+Backspace

constexpr PcKey character(std::uint8_t code) {
  return PcKey{PcKey::Kind::key, characterKey(code)};
}
// The character code is 0, which tells the reader of the queue that a scan code follows.
constexpr PcKey scan(ScanCode scanCode) {
  return PcKey{PcKey::Kind::key, scanKey(scanCode)};
}
// For the kinds that carry no key: the key field stays empty and the kind says everything.
constexpr PcKey only(PcKey::Kind kind) {
  return PcKey{kind, {}};
}

// F1 to F10 lie in a row of their own alone and with each modifier.
PcKey functionKeyCode(const KeyRow& row, bool shift, bool ctrl, bool alt) {
  // One code can express only one modifier, so Alt goes before Ctrl and Ctrl before Shift:
  // Ctrl+Shift+F3 is the same key as Ctrl+F3.
  const ScanCode first = alt     ? ScanCode::altF1
                         : ctrl  ? ScanCode::ctrlF1
                         : shift ? ScanCode::shiftF1
                                 : ScanCode::f1;
  // The key's distance from f1 is the same in each row. F3 is 61 - 59 = 2 places along, so with
  // Ctrl it is the second code after ctrlF1 (94), which is 96.
  return scan(scanCodeAfter(first, static_cast<int>(row.plain) - static_cast<int>(ScanCode::f1)));
}

// Ctrl with a key: letters of the layout give 1 to 26, a few others the
// remaining control codes.
PcKey ctrlKey(const KeyRow* row, char32_t layoutCharacter) {
  // These keys are settled by their role before the layout's character is looked at. The other
  // roles, and keys without a row, go on to the character below.
  if (row != nullptr) {
    switch (row->role) {
      case Role::enter:
        return character(kLineFeed);
      case Role::backspace:
        return character(kDeleteCode);
      case Role::tab:
        return scan(ScanCode::ctrlTab);
      default:
        break;
    }
  }
  // The character comes from the layout, not from the key's position: where the key that is Y on a
  // US keyboard gives z, Ctrl with it is 'z' - 'a' + 1 = 26.
  if (layoutCharacter >= U'a' && layoutCharacter <= U'z') {
    return character(static_cast<std::uint8_t>(layoutCharacter - U'a' + 1));
  }
  // A capital gives the same code as its small letter: C and c are both 3.
  if (layoutCharacter >= U'A' && layoutCharacter <= U'Z') {
    return character(static_cast<std::uint8_t>(layoutCharacter - U'A' + 1));
  }
  switch (layoutCharacter) {
    // The same code as the Escape key, so the game cannot tell the two apart.
    case U'[':
      return character(27);
    case U'\\':
      return character(28);
    case U']':
      return character(29);
    // Codes 30 and 31 are Ctrl-^ and Ctrl-_ in ASCII, and on a US keyboard those characters share
    // their keys with 6 and minus.
    case U'6':
      return character(30);
    case U'-':
      return character(31);
    case U' ':
      return character(kSpaceCode);
    default:
      // The other digits, most punctuation and letters outside A to Z end here: nothing joins the
      // queue, but a key still went down.
      return only(PcKey::Kind::keyDownOnly);
  }
}

// The keys that type a control code of their own and no text.
std::optional<PcKey> controlCodeKey(Role role, bool shift) {
  // Reached only once Alt and Ctrl have been dealt with. Shift changes Tab alone, so Shift+Enter
  // is still 13.
  switch (role) {
    case Role::enter:
      return character(kEnterCode);
    case Role::escape:
      return character(kEscapeCode);
    case Role::backspace:
      return character(kBackspaceCode);
    case Role::tab:
      // Shift+Tab has no character code, so it becomes scan code 15, while Tab alone is character
      // 9.
      return shift ? scan(ScanCode::shiftTab) : character(kTabCode);
    default:
      return std::nullopt;
  }
}

// The code page 437 code of the first character of `text`.
std::optional<std::uint8_t> codeOfText(const std::string& text) {
  // The bytes go in one at a time until a character is complete, and whatever follows it is
  // ignored. For é the first byte yields nothing and the second completes U+00E9, which is 130 in
  // the code page.
  Utf8Decoder decoder;
  for (const char byte : text) {
    if (const auto c = decoder.feed(static_cast<std::uint8_t>(byte))) return cp437OfUnicode(*c);
  }
  // No byte completed a character. The caller treats this like a character that the code page
  // lacks.
  return std::nullopt;
}

}  // namespace

// The order of the tests carries the rules: an earlier one hides the later ones, so moving one
// changes what key combinations mean.
PcKey translatePhysicalKey(const PhysicalKeyDown& down) {
  const KeyModifiers& held = down.modifiers;
  // With AltGr held the key does not count as an Alt key. Unless Ctrl is held too, it goes on to
  // its text, so that AltGr+Q can type @ on a German layout.
  const bool alt = held.alt && !held.altGr;
  const KeyRow* row = rowOf(down.usage);
  // A key without a row is treated as a typing key, but its row stays null, so code below may use
  // row unchecked only where the role proves that there is one.
  const Role role = row != nullptr ? row->role : Role::typing;

  // Settled before anything else held is looked at. The kind of its own, rather than keyDownOnly,
  // lets the caller decide when a modifier counts as a key.
  if (role == Role::modifier) {
    // Held down it repeats, but goes down only once.
    return only(down.repeat ? PcKey::Kind::none : PcKey::Kind::modifier);
  }
  if (role == Role::pause) {
    // Ctrl+Pause is the PC's Ctrl-Break. It is tested before the repeat, so holding it down gives
    // a break each time.
    if (held.ctrl) return only(PcKey::Kind::breakKey);
    // A second pause at each repeat would end the first.
    return only(down.repeat ? PcKey::Kind::none : PcKey::Kind::pause);
  }
  // The keypad types digits with Num Lock's text, else it is navigation keys.
  if (down.text.empty() || alt || held.ctrl) {
    // Either role proves that row is not null. With Ctrl or Alt the text is passed over:
    // Ctrl+Numpad7 is ctrlHome (119) even when the key came with a 7, whereas without them that 7
    // is typed.
    if (role == Role::navigation || role == Role::keypad) {
      // Alt goes before Ctrl, and Shift is not looked at: Shift+Left gives 75, just as Left does.
      return scan(alt ? row->alt : held.ctrl ? row->ctrl : row->plain);
    }
    // This must come before the Alt branch below: a function key's row has no Alt code, so Alt+F1
    // would end there as a mere key down.
    if (role == Role::functionKey) return functionKeyCode(*row, held.shift, held.ctrl, alt);
  }
  if (alt) {
    // Alt with a letter, a digit, minus, equals or Tab: a key without a character.
    if (row != nullptr && row->alt != ScanCode::none) return scan(row->alt);
    // Alt+Enter, Alt+Space and Alt with other punctuation queue nothing, whatever text came along.
    // Every path through this branch returns, so Ctrl+Alt+A is altA (30) and not Ctrl+A.
    return only(PcKey::Kind::keyDownOnly);
  }
  if (held.ctrl) return ctrlKey(row, down.layoutCharacter);
  // Tested before the text, so that Enter is 13 and Backspace 8 whatever text the front end sent
  // with them.
  if (const auto key = controlCodeKey(role, held.shift)) return *key;
  // Without Ctrl or Alt the text alone decides which character is typed; layoutCharacter plays no
  // part.
  if (!down.text.empty()) {
    if (const auto code = codeOfText(down.text)) return character(*code);
    return only(PcKey::Kind::keyDownOnly);  // a character the code page lacks
  }
  // Space needs this only when it came without text; otherwise its text has been used above.
  if (role == Role::space) return character(kSpaceCode);
  // A key the PC keyboard has no code for still went down.
  return only(PcKey::Kind::keyDownOnly);
}

std::optional<KeyUsage> keyUsageOfDomCode(std::string_view code) {
  // An empty code names no key, so it is turned away before the table is searched.
  if (code.empty()) return std::nullopt;
  for (const KeyRow& row : kRows) {
    // The match is exact, including case: KeyA gives 4 and keya gives none.
    if (row.domCode == code) return row.usage;
  }
  return std::nullopt;
}

// Built anew from kRows at each call, one entry a row in table order, so the names listed here and
// those that keyUsageOfDomCode() looks up come from the same place.
std::vector<PhysicalKeyName> physicalKeyNames() {
  std::vector<PhysicalKeyName> names;
  for (const KeyRow& row : kRows)
    names.push_back(PhysicalKeyName{row.usage, row.domCode});
  return names;
}

}  // namespace brimmel
