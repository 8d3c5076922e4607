// The one table from physical keys to PC keys, read by both of its names: a
// key's SDL scan code and its KeyboardEvent.code must give the same PC key.
#include "host/pc/physical_keys.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace brimmel {
namespace {

using Kind = PcKey::Kind;

// Wraps a code as the press of a character key. The code is the PC's own byte and not Unicode: e
// acute is expected as 130, and Ctrl with a letter as 1 to 26.
PcKey character(std::uint8_t code) {
  return PcKey{Kind::key, characterKey(code)};
}
// By number, so that the table checks the PC's numbers and not only the names.
PcKey scan(int scanCode) {
  return PcKey{Kind::key, scanKey(static_cast<ScanCode>(scanCode))};
}
// For outcomes that carry no key press, such as a modifier or Break. The key inside stays
// value-initialised.
PcKey only(Kind kind) {
  return PcKey{kind, {}};
}

constexpr KeyModifiers kNone{};
constexpr KeyModifiers kShift{.shift = true};
constexpr KeyModifiers kCtrl{.ctrl = true};
constexpr KeyModifiers kAlt{.alt = true};
// AltGr comes with alt set as well, so its cases show that it is told apart from plain Alt: the Q
// key gives scan code 16 with kAlt but types its text with kAltGr.
constexpr KeyModifiers kAltGr{.alt = true, .altGr = true};

// One key going down, named both ways, and what the PC makes of it.
struct KeyCase {
  // Serves only to tell the cases apart in failure messages.
  std::string name;
  // Also the expected result of looking up domCode, so the two names of a case must mean the same
  // physical key.
  SDL_Scancode scancode;
  std::string domCode;  // "" for a key the browser has no name for
  KeyModifiers modifiers;
  // What the key press typed, in UTF-8; empty where it typed nothing, as in the Ctrl+letter cases.
  std::string text;
  // The character the layout puts on the key before modifiers: Shift+KeyA still has 'a' here. It
  // is 0 for keys such as F1 that have none. With Ctrl it decides the code, since there is no text
  // to go by.
  char32_t layoutCharacter = 0;
  // True for the repeated key-down of a key that is held.
  bool repeat = false;
  PcKey expected;
};

// The letters, in the PC's numbering of Alt with each: the keyboard's rows
// read left to right.
std::vector<KeyCase> letterCases() {
  const std::string rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  // The Alt code of each row's first letter: 16 for q, 30 for a, 44 for z. The letters after it
  // count up by one, so the order inside the strings of rows matters.
  const int rowStarts[] = {16, 30, 44};
  std::vector<KeyCase> cases;
  for (int row = 0; row < 3; ++row) {
    for (std::size_t place = 0; place < rows[row].size(); ++place) {
      const char letter = rows[row][place];
      // SDL numbers its letter keys alphabetically without gaps, so the distance from 'a' finds
      // the key: 'c' is SDL_SCANCODE_A + 2. The keyboard's rows play no part in this number.
      const auto scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (letter - 'a'));
      const std::string dom = std::string("Key") + static_cast<char>(letter - 'a' + 'A');
      const std::string typed(1, letter);
      // For example, 's' stands at place 1 of row 1, which gives 30 + 1 = 31.
      const int altCode = rowStarts[row] + static_cast<int>(place);
      const auto code = static_cast<std::uint8_t>(letter);
      const auto layout = static_cast<char32_t>(letter);
      cases.push_back({dom, scancode, dom, kNone, typed, layout, false, character(code)});
      // Only the text turns to upper case; the layout character stays lower case. The expected
      // code therefore has to come from the text.
      cases.push_back({"Shift+" + dom, scancode, dom, kShift, std::string(1, letter - 'a' + 'A'),
                       layout, false, character(static_cast<std::uint8_t>(code - 'a' + 'A'))});
      // The letter's text is still passed along with Alt, and the scan code must win over it.
      cases.push_back({"Alt+" + dom, scancode, dom, kAlt, typed, layout, false, scan(altCode)});
      // Ctrl folds the letters onto 1 to 26: 'a' gives 97 - 97 + 1 = 1 and 'z' gives 26. The text
      // is empty, so the letter can only come from the layout character.
      cases.push_back({"Ctrl+" + dom, scancode, dom, kCtrl, "", layout, false,
                       character(static_cast<std::uint8_t>(code - 'a' + 1))});
    }
  }
  return cases;
}

// The top row's digits, 1 to 9 and then 0, and Alt with each: 120 to 129.
std::vector<KeyCase> digitCases() {
  const std::string digits = "1234567890";
  std::vector<KeyCase> cases;
  for (std::size_t place = 0; place < digits.size(); ++place) {
    const char digit = digits[place];
    // SDL also orders these keys 1 to 9 and then 0, so the offset is the place in the string and
    // not the digit's value: '0' is at place 9, which is SDL_SCANCODE_0.
    const auto scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_1 + static_cast<int>(place));
    const std::string dom = std::string("Digit") + digit;
    const auto layout = static_cast<char32_t>(digit);
    cases.push_back({dom, scancode, dom, kNone, std::string(1, digit), layout, false,
                     character(static_cast<std::uint8_t>(digit))});
    cases.push_back({"Alt+" + dom, scancode, dom, kAlt, std::string(1, digit), layout, false,
                     scan(120 + static_cast<int>(place))});
  }
  return cases;
}

// F1 to F10: 59-68 alone, 84-93 with Shift, 94-103 with Ctrl, 104-113 with Alt.
std::vector<KeyCase> functionKeyCases() {
  std::vector<KeyCase> cases;
  for (int n = 0; n < 10; ++n) {
    // SDL numbers F1 to F10 without gaps, so n moves the scan code, the DOM name and the four
    // expected codes together: n = 9 is F10, with 68, 93, 103 and 113.
    const auto scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + n);
    const std::string dom = "F" + std::to_string(n + 1);
    cases.push_back({dom, scancode, dom, kNone, "", 0, false, scan(59 + n)});
    cases.push_back({"Shift+" + dom, scancode, dom, kShift, "", 0, false, scan(84 + n)});
    cases.push_back({"Ctrl+" + dom, scancode, dom, kCtrl, "", 0, false, scan(94 + n)});
    cases.push_back({"Alt+" + dom, scancode, dom, kAlt, "", 0, false, scan(104 + n)});
  }
  return cases;
}

// The navigation keys and the keypad's: their codes alone (also with
// Shift), with Ctrl and with Alt. The keypad types its digit or point where
// Num Lock gives its text, and is the navigation key where it gives none.
std::vector<KeyCase> navigationCases() {
  // Pairs a navigation key with the keypad key that must give the same codes while Num Lock gives
  // no text.
  struct Navigation {
    SDL_Scancode scancode;
    const char* dom;
    SDL_Scancode keypad;
    const char* keypadDom;
    char keypadText;
    int plain, ctrl, alt;
  };
  // The ctrl and alt codes follow no fixed step from the plain ones (Home has 71, 119 and 151, Up
  // has 72, 141 and 152), so each is written out.
  const Navigation keys[] = {
      {SDL_SCANCODE_HOME, "Home", SDL_SCANCODE_KP_7, "Numpad7", '7', 71, 119, 151},
      {SDL_SCANCODE_UP, "ArrowUp", SDL_SCANCODE_KP_8, "Numpad8", '8', 72, 141, 152},
      {SDL_SCANCODE_PAGEUP, "PageUp", SDL_SCANCODE_KP_9, "Numpad9", '9', 73, 132, 153},
      {SDL_SCANCODE_LEFT, "ArrowLeft", SDL_SCANCODE_KP_4, "Numpad4", '4', 75, 115, 155},
      {SDL_SCANCODE_RIGHT, "ArrowRight", SDL_SCANCODE_KP_6, "Numpad6", '6', 77, 116, 157},
      {SDL_SCANCODE_END, "End", SDL_SCANCODE_KP_1, "Numpad1", '1', 79, 117, 159},
      {SDL_SCANCODE_DOWN, "ArrowDown", SDL_SCANCODE_KP_2, "Numpad2", '2', 80, 145, 160},
      {SDL_SCANCODE_PAGEDOWN, "PageDown", SDL_SCANCODE_KP_3, "Numpad3", '3', 81, 118, 161},
      {SDL_SCANCODE_INSERT, "Insert", SDL_SCANCODE_KP_0, "Numpad0", '0', 82, 146, 162},
      {SDL_SCANCODE_DELETE, "Delete", SDL_SCANCODE_KP_PERIOD, "NumpadDecimal", '.', 83, 147, 163},
  };
  constexpr KeyModifiers kNumLock{.numLock = true};
  std::vector<KeyCase> cases;
  for (const Navigation& key : keys) {
    const std::string dom = key.dom;
    const std::string pad = key.keypadDom;
    // The first pair spells out its type and the braces after it are converted to that type, so
    // both names arrive as std::string. Each key of the pair then goes through the same four
    // cases.
    for (const auto& [scancode, name] : {std::pair{key.scancode, dom}, {key.keypad, pad}}) {
      cases.push_back({name, scancode, name, kNone, "", 0, false, scan(key.plain)});
      cases.push_back({"Shift+" + name, scancode, name, kShift, "", 0, false, scan(key.plain)});
      cases.push_back({"Ctrl+" + name, scancode, name, kCtrl, "", 0, false, scan(key.ctrl)});
      cases.push_back({"Alt+" + name, scancode, name, kAlt, "", 0, false, scan(key.alt)});
    }
    const std::string digit(1, key.keypadText);
    // The same key without text gave a scan code above; here Numpad7 must give the character '7'
    // and not 71.
    cases.push_back({pad + " with Num Lock", key.keypad, pad, kNumLock, digit, 0, false,
                     character(static_cast<std::uint8_t>(key.keypadText))});
    // Ctrl takes precedence over the typed digit: Ctrl+Numpad7 stays 119 even though the text is
    // "7".
    cases.push_back({"Ctrl+" + pad + " with Num Lock", key.keypad, pad,
                     KeyModifiers{.ctrl = true, .numLock = true}, digit, 0, false, scan(key.ctrl)});
  }
  return cases;
}

// Shift, Ctrl, Alt, the Windows keys, AltGr and the locks go down once,
// however long held.
std::vector<KeyCase> modifierCases() {
  // SDL_SCANCODE_MODE has an empty DOM name, so it is checked by its scan code alone.
  const std::pair<SDL_Scancode, const char*> keys[] = {
      {SDL_SCANCODE_LSHIFT, "ShiftLeft"},      {SDL_SCANCODE_RSHIFT, "ShiftRight"},
      {SDL_SCANCODE_LCTRL, "ControlLeft"},     {SDL_SCANCODE_RCTRL, "ControlRight"},
      {SDL_SCANCODE_LALT, "AltLeft"},          {SDL_SCANCODE_RALT, "AltRight"},
      {SDL_SCANCODE_LGUI, "MetaLeft"},         {SDL_SCANCODE_RGUI, "MetaRight"},
      {SDL_SCANCODE_CAPSLOCK, "CapsLock"},     {SDL_SCANCODE_NUMLOCKCLEAR, "NumLock"},
      {SDL_SCANCODE_SCROLLLOCK, "ScrollLock"}, {SDL_SCANCODE_MODE, ""},
  };
  std::vector<KeyCase> cases;
  for (const auto& [scancode, dom] : keys) {
    const std::string name = *dom != '\0' ? dom : "mode switch";
    // The first key-down reports a modifier, and the repeat on the next line must report nothing
    // at all. Shift is set throughout and must not change either result.
    cases.push_back({name, scancode, dom, kShift, "", 0, false, only(Kind::modifier)});
    cases.push_back({name + " held", scancode, dom, kShift, "", 0, true, only(Kind::none)});
  }
  return cases;
}

// The keys that type a control code, Space, minus and equals, and Pause.
std::vector<KeyCase> otherKeyCases() {
  return {
      {"Enter", SDL_SCANCODE_RETURN, "Enter", kNone, "", '\r', false, character(13)},
      {"Shift+Enter", SDL_SCANCODE_RETURN, "Enter", kShift, "", '\r', false, character(13)},
      {"Ctrl+Enter", SDL_SCANCODE_RETURN, "Enter", kCtrl, "", '\r', false, character(10)},
      {"Alt+Enter", SDL_SCANCODE_RETURN, "Enter", kAlt, "", '\r', false, only(Kind::keyDownOnly)},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, "NumpadEnter", kNone, "", 0, false, character(13)},
      {"Ctrl+keypad Enter", SDL_SCANCODE_KP_ENTER, "NumpadEnter", kCtrl, "", 0, false,
       character(10)},
      {"Esc", SDL_SCANCODE_ESCAPE, "Escape", kNone, "", 27, false, character(27)},
      {"Backspace", SDL_SCANCODE_BACKSPACE, "Backspace", kNone, "", 8, false, character(8)},
      {"Ctrl+Backspace", SDL_SCANCODE_BACKSPACE, "Backspace", kCtrl, "", 8, false, character(127)},
      {"Tab", SDL_SCANCODE_TAB, "Tab", kNone, "", '\t', false, character(9)},
      {"Shift+Tab", SDL_SCANCODE_TAB, "Tab", kShift, "", '\t', false, scan(15)},
      {"Ctrl+Tab", SDL_SCANCODE_TAB, "Tab", kCtrl, "", '\t', false, scan(148)},
      {"Alt+Tab", SDL_SCANCODE_TAB, "Tab", kAlt, "", '\t', false, scan(165)},
      {"Space", SDL_SCANCODE_SPACE, "Space", kNone, " ", ' ', false, character(32)},
      {"Space without text", SDL_SCANCODE_SPACE, "Space", kNone, "", ' ', false, character(32)},
      {"Ctrl+Space", SDL_SCANCODE_SPACE, "Space", kCtrl, "", ' ', false, character(32)},
      {"Alt+Space", SDL_SCANCODE_SPACE, "Space", kAlt, " ", ' ', false, only(Kind::keyDownOnly)},
      {"minus", SDL_SCANCODE_MINUS, "Minus", kNone, "-", '-', false, character('-')},
      {"Ctrl+minus", SDL_SCANCODE_MINUS, "Minus", kCtrl, "", '-', false, character(31)},
      {"Alt+minus", SDL_SCANCODE_MINUS, "Minus", kAlt, "-", '-', false, scan(130)},
      {"Alt+equals", SDL_SCANCODE_EQUALS, "Equal", kAlt, "=", '=', false, scan(131)},
      {"Ctrl+6", SDL_SCANCODE_6, "Digit6", kCtrl, "", '6', false, character(30)},
      {"AltGr+q types the layout's @", SDL_SCANCODE_Q, "KeyQ", kAltGr, "@", 'q', false,
       character('@')},
      {"AltGr+e types a character the code page lacks", SDL_SCANCODE_E, "KeyE", kAltGr,
       "\xE2\x82\xAC", 'e', false, only(Kind::keyDownOnly)},
      {"Ctrl+c is code 3", SDL_SCANCODE_C, "KeyC", kCtrl, "", 'c', false, character(3)},
      {"Ctrl+c on a layout that puts c elsewhere", SDL_SCANCODE_I, "KeyI", kCtrl, "", 'c', false,
       character(3)},
      {"Pause", SDL_SCANCODE_PAUSE, "Pause", kNone, "", 0, false, only(Kind::pause)},
      {"Pause held", SDL_SCANCODE_PAUSE, "Pause", kNone, "", 0, true, only(Kind::none)},
      {"Ctrl+Pause is Break", SDL_SCANCODE_PAUSE, "Pause", kCtrl, "", 0, false,
       only(Kind::breakKey)},
      {"Ctrl+Pause held", SDL_SCANCODE_PAUSE, "Pause", kCtrl, "", 0, true, only(Kind::breakKey)},
  };
}

// Shared by the first two tests, so that one checks the translations of just those keys whose
// presence the other checks. A new group of cases has to be added to the list here to count in
// either.
std::vector<KeyCase> allCases() {
  std::vector<KeyCase> cases;
  for (auto part :
       {letterCases, digitCases, functionKeyCases, navigationCases, modifierCases, otherKeyCases}) {
    // part() returns a temporary that lives until the loop ends, so its cases can be moved out
    // instead of copied.
    for (KeyCase& c : part())
      cases.push_back(std::move(c));
  }
  return cases;
}

// Gives the numbers behind a PcKey, so that a failed comparison shows which of its parts differs.
std::string describe(const PcKey& key) {
  return "kind " + std::to_string(static_cast<int>(key.kind)) + " code " +
         std::to_string(key.key.code) + " scan " +
         std::to_string(static_cast<int>(key.key.scanCode));
}

TEST(PhysicalKeys, TheScanCodeAndTheDomCodeGiveTheSamePcKey) {
  for (const KeyCase& c : allCases()) {
    // SDL's scan codes follow the USB HID usage numbers, so the cast needs no lookup.
    PhysicalKeyDown down{static_cast<KeyUsage>(c.scancode), c.layoutCharacter, c.modifiers,
                         c.repeat, c.text};
    const PcKey bySdl = translatePhysicalKey(down);
    EXPECT_EQ(bySdl, c.expected) << c.name << " by its scan code: got " << describe(bySdl);
    // A key with no DOM name has no second way in, so all that is left to check is that the empty
    // name finds nothing.
    if (c.domCode.empty()) {
      EXPECT_EQ(keyUsageOfDomCode(c.domCode), std::nullopt) << c.name;
      continue;
    }
    const std::optional<KeyUsage> usage = keyUsageOfDomCode(c.domCode);
    // Has to be an ASSERT, since the lines below dereference usage; an unknown name therefore ends
    // the whole test and not just this case.
    ASSERT_TRUE(usage.has_value()) << c.name << ": no key is called " << c.domCode;
    EXPECT_EQ(*usage, c.scancode) << c.name << ": " << c.domCode << " names another key";
    // Everything but the usage is kept from the first translation, so a different result can only
    // come from the name lookup.
    down.usage = *usage;
    EXPECT_EQ(translatePhysicalKey(down), bySdl) << c.name << " by its DOM code";
  }
}

TEST(PhysicalKeys, EveryKeyOfTheTableIsChecked) {
  // Holds both names together, so a table entry whose usage has a case under a different DOM name
  // is still reported.
  std::set<std::pair<int, std::string>> checked;
  for (const KeyCase& c : allCases())
    checked.emplace(c.scancode, c.domCode);
  // Goes from the table to the cases: an entry added to the table without a case fails here, which
  // the test above would not notice.
  for (const PhysicalKeyName& key : physicalKeyNames()) {
    EXPECT_TRUE(checked.contains({key.usage, std::string(key.domCode)}))
        << "usage " << key.usage << " (" << key.domCode << ") has no case";
  }
}

TEST(PhysicalKeys, KeysOutsideTheTableTypeTheirText) {
  struct Case {
    const char* name;
    PhysicalKeyDown down;
    PcKey expected;
  };
  // With Ctrl the layout character less 64 is the control code: '[' is 91 and gives 27, the
  // backslash 28 and ']' 29. A comma has no such code, so only the key-down notice is left. The e
  // acute row uses the 2 key, where the typed text must win over the layout's '2'; its two UTF-8
  // bytes become the single code 130. Usage 0 stands for no physical key, and its text is typed
  // all the same.
  const Case cases[] = {
      {"comma", {SDL_SCANCODE_COMMA, ',', kNone, false, ","}, character(',')},
      {"e acute", {SDL_SCANCODE_2, '2', kNone, false, "\xC3\xA9"}, character(130)},
      {"keypad minus", {SDL_SCANCODE_KP_MINUS, 0, kNone, false, "-"}, character('-')},
      {"Alt+comma", {SDL_SCANCODE_COMMA, ',', kAlt, false, ","}, only(Kind::keyDownOnly)},
      {"Ctrl+[", {SDL_SCANCODE_LEFTBRACKET, '[', kCtrl, false, ""}, character(27)},
      {"Ctrl+backslash", {SDL_SCANCODE_BACKSLASH, '\\', kCtrl, false, ""}, character(28)},
      {"Ctrl+]", {SDL_SCANCODE_RIGHTBRACKET, ']', kCtrl, false, ""}, character(29)},
      {"Ctrl+comma", {SDL_SCANCODE_COMMA, ',', kCtrl, false, ""}, only(Kind::keyDownOnly)},
      {"text from an input method", {0, 0, kNone, false, "x"}, character('x')},
      {"keypad 5 without Num Lock",
       {SDL_SCANCODE_KP_5, 0, kNone, false, ""},
       only(Kind::keyDownOnly)},
      {"Menu", {SDL_SCANCODE_APPLICATION, 0, kNone, false, ""}, only(Kind::keyDownOnly)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(translatePhysicalKey(c.down), c.expected) << c.name;
  }
  // An unknown name must give no usage, so that a caller can tell it from a real key.
  EXPECT_EQ(keyUsageOfDomCode("NoSuchKey"), std::nullopt);
  EXPECT_EQ(keyUsageOfDomCode(""), std::nullopt);
}

}  // namespace
}  // namespace brimmel
