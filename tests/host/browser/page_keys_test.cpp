// The page's keys: which the browser keeps for itself and which the game
// takes (with the PC key the shared table gives), and the touch pad's keys.
#include "host/browser/page_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/browser/page_keyboard.h"
#include "host/browser/touch_pad_keys.h"

namespace brimmel {
namespace {

using Kind = PcKey::Kind;

// Each constant names the modifiers a browser reports as held during a key-down. A modifier's own
// key-down carries its own flag too, so Shift alone comes with kShift. Designated initialisers
// must follow the order in which the fields are declared, hence shift before ctrl.
constexpr KeyModifiers kNone{};
constexpr KeyModifiers kShift{.shift = true};
constexpr KeyModifiers kCtrl{.ctrl = true};
constexpr KeyModifiers kCtrlShift{.shift = true, .ctrl = true};
constexpr KeyModifiers kAlt{.alt = true};
constexpr KeyModifiers kAltGr{.altGr = true};
constexpr KeyModifiers kNumLock{.numLock = true};

struct PageKeyCase {
  // Becomes the last part of the test's name, so it must be unique in its table and made of
  // letters, digits or underscores only, or GoogleTest refuses it.
  std::string name;
  DomKeyDown down;
  PageKey expected;
};

// browserKeeps is left at its default here, and only kept() and one case written out by hand set
// it.
PageKey taken(KeyPress press) {
  return PageKey{.pcKey = PcKey{Kind::key, press}};
}
// For the kinds that bring no key press of their own; the press is value-initialised. Kind::none
// fits here too: a held modifier's repeat means nothing to the game, yet the browser is not handed
// it either.
PageKey takenAs(Kind kind) {
  return PageKey{.pcKey = PcKey{kind, {}}};
}
// A kept key is expected to carry a default PcKey as well, so a key that stays with the browser
// but is still translated for the game fails the test.
PageKey kept() {
  return PageKey{.pcKey = {}, .browserKeeps = true};
}

// `code` names the key's place on the keyboard and `key` what the layout makes of it, so AltGr
// with Q is dom("KeyQ", "@", kAltGr). The last two parameters are both bools and easily swapped:
// (kNone, true) is a key with the system key held, (kCtrl, false, true) a repeat.
DomKeyDown dom(std::string code, std::string key, KeyModifiers modifiers = kNone, bool meta = false,
               bool repeat = false) {
  return DomKeyDown{std::move(code), std::move(key), modifiers, meta, repeat};
}

class PageKeys : public ::testing::TestWithParam<PageKeyCase> {};

// The two halves of the decision are checked separately because they are not opposites: Shift
// pressed while Ctrl is held is the browser's and still a modifier for the game.
TEST_P(PageKeys, GoToTheGameOrStayWithTheBrowser) {
  const PageKey key = decidePageKey(GetParam().down);
  EXPECT_EQ(key.browserKeeps, GetParam().expected.browserKeeps);
  EXPECT_EQ(key.pcKey, GetParam().expected.pcKey);
}

// Many cases stand in pairs around a limit, and a change to the rules should keep both sides.
// Numpad8 gives '8' when the browser reports "8" and the up key when it reports "ArrowUp";
// Ctrl+End is taken but Ctrl+Home kept; Ctrl+Left is taken but kept once Alt joins it. AltGr does
// not count as Alt here, or the layout's '@' would be lost to the browser.
INSTANTIATE_TEST_SUITE_P(
    Keys, PageKeys,
    ::testing::Values(
        // Keys whose browser default would spoil the game: taken, default prevented.
        PageKeyCase{"SpaceDoesNotScroll", dom("Space", " "), taken(characterKey(' '))},
        PageKeyCase{"BackspaceDoesNotGoBack", dom("Backspace", "Backspace"),
                    taken(characterKey(8))},
        PageKeyCase{"TabDoesNotMoveTheFocus", dom("Tab", "Tab"), taken(characterKey(9))},
        PageKeyCase{"SlashDoesNotOpenFind", dom("Slash", "/"), taken(characterKey('/'))},
        PageKeyCase{"QuoteDoesNotOpenFind", dom("Quote", "'"), taken(characterKey('\''))},
        PageKeyCase{"EscIsTheGames", dom("Escape", "Escape"), taken(characterKey(27))},
        PageKeyCase{"ALetter", dom("KeyA", "a"), taken(characterKey('a'))},
        PageKeyCase{"AShiftedLetter", dom("KeyA", "A", kShift), taken(characterKey('A'))},
        PageKeyCase{"ShiftTabDoesNotMoveTheFocusBack", dom("Tab", "Tab", kShift),
                    taken(scanKey(ScanCode::shiftTab))},
        PageKeyCase{"F1IsTheGames", dom("F1", "F1"), taken(scanKey(ScanCode::f1))},
        PageKeyCase{"AltGrTypesTheLayoutsCharacter", dom("KeyQ", "@", kAltGr),
                    taken(characterKey('@'))},
        PageKeyCase{"TheKeypadFollowsNumLock", dom("Numpad8", "8", kNumLock),
                    taken(characterKey('8'))},
        PageKeyCase{"TheKeypadWithoutNumLockMoves", dom("Numpad8", "ArrowUp"),
                    taken(scanKey(ScanCode::up))},
        PageKeyCase{"KeypadEnterIsEnter", dom("NumpadEnter", "Enter", kNumLock),
                    taken(characterKey(13))},
        // A modifier going down alone is the game's: it may end a wait.
        PageKeyCase{"ShiftAloneIsAModifier", dom("ShiftLeft", "Shift", kShift),
                    takenAs(Kind::modifier)},
        PageKeyCase{"RightShiftAloneIsAModifier", dom("ShiftRight", "Shift", kShift),
                    takenAs(Kind::modifier)},
        PageKeyCase{"CtrlAloneIsAModifier", dom("ControlLeft", "Control", kCtrl),
                    takenAs(Kind::modifier)},
        PageKeyCase{"AltAloneIsAModifier", dom("AltLeft", "Alt", kAlt), takenAs(Kind::modifier)},
        PageKeyCase{"RightAltAloneIsAModifier", dom("AltRight", "Alt", kAlt),
                    takenAs(Kind::modifier)},
        PageKeyCase{"AltGrAloneIsAModifier", dom("AltRight", "AltGraph", kAltGr),
                    takenAs(Kind::modifier)},
        PageKeyCase{"MetaAloneIsAModifier", dom("MetaLeft", "Meta", kNone, true),
                    takenAs(Kind::modifier)},
        PageKeyCase{"RightMetaAloneIsAModifier", dom("MetaRight", "Meta", kNone, true),
                    takenAs(Kind::modifier)},
        // Held with another modifier it is on its way to a shortcut: the
        // browser's, though the lone-modifier rule still sees it.
        PageKeyCase{"ShiftWithCtrlHeldIsTheBrowsers", dom("ShiftLeft", "Shift", kCtrlShift),
                    PageKey{.pcKey = PcKey{Kind::modifier, {}}, .browserKeeps = true}},
        PageKeyCase{"AModifiersRepeatIsNoKey", dom("ControlLeft", "Control", kCtrl, false, true),
                    takenAs(Kind::none)},
        PageKeyCase{"PausePauses", dom("Pause", "Pause"), takenAs(Kind::pause)},
        PageKeyCase{"CtrlPauseIsBreak", dom("Pause", "Cancel", kCtrl), takenAs(Kind::breakKey)},
        // The browser's own: F5, F11, F12, and every key with Ctrl, Alt or
        // the system key, in every browser.
        PageKeyCase{"CtrlCCopies", dom("KeyC", "c", kCtrl), kept()},
        PageKeyCase{"CtrlVPastes", dom("KeyV", "v", kCtrl), kept()},
        PageKeyCase{"CtrlFFinds", dom("KeyF", "f", kCtrl), kept()},
        PageKeyCase{"CtrlPPrints", dom("KeyP", "p", kCtrl), kept()},
        PageKeyCase{"CtrlSSaves", dom("KeyS", "s", kCtrl), kept()},
        PageKeyCase{"CtrlDKeepsABookmark", dom("KeyD", "d", kCtrl), kept()},
        PageKeyCase{"CtrlEqualsZoomsIn", dom("Equal", "=", kCtrl), kept()},
        PageKeyCase{"CtrlMinusZoomsOut", dom("Minus", "-", kCtrl), kept()},
        PageKeyCase{"CtrlShiftAIsTheBrowsers", dom("KeyA", "A", kCtrlShift), kept()},
        // Ctrl with Left, Right or End edits a typed answer: the game's.
        PageKeyCase{"CtrlLeftMovesAWordBack", dom("ArrowLeft", "ArrowLeft", kCtrl),
                    taken(scanKey(ScanCode::ctrlLeft))},
        PageKeyCase{"CtrlRightMovesAWordOn", dom("ArrowRight", "ArrowRight", kCtrl),
                    taken(scanKey(ScanCode::ctrlRight))},
        PageKeyCase{"CtrlEndErasesToTheEnd", dom("End", "End", kCtrl),
                    taken(scanKey(ScanCode::ctrlEnd))},
        PageKeyCase{"CtrlHomeIsTheBrowsers", dom("Home", "Home", kCtrl), kept()},
        PageKeyCase{"CtrlPageDownChangesTheTab", dom("PageDown", "PageDown", kCtrl), kept()},
        PageKeyCase{"CtrlAltLeftIsTheBrowsers",
                    dom("ArrowLeft", "ArrowLeft", {.ctrl = true, .alt = true}), kept()},
        PageKeyCase{"AltXIsTheBrowsers", dom("KeyX", "x", kAlt), kept()},
        PageKeyCase{"AltLeftGoesBack", dom("ArrowLeft", "ArrowLeft", kAlt), kept()},
        PageKeyCase{"MetaRIsTheBrowsers", dom("KeyR", "r", kNone, true), kept()},
        PageKeyCase{"ShiftF5Reloads", dom("F5", "F5", kShift), kept()},
        PageKeyCase{"CtrlTOpensATab", dom("KeyT", "t", kCtrl), kept()},
        PageKeyCase{"CtrlWClosesTheTab", dom("KeyW", "w", kCtrl), kept()},
        PageKeyCase{"CtrlLGoesToTheAddress", dom("KeyL", "l", kCtrl), kept()},
        PageKeyCase{"CtrlRReloads", dom("KeyR", "r", kCtrl), kept()},
        PageKeyCase{"CtrlShiftTReopensATab", dom("KeyT", "T", kCtrlShift), kept()},
        PageKeyCase{"CtrlShiftIOpensTheTools", dom("KeyI", "I", kCtrlShift), kept()},
        PageKeyCase{"F5Reloads", dom("F5", "F5"), kept()},
        PageKeyCase{"F11IsFullScreen", dom("F11", "F11"), kept()},
        PageKeyCase{"F12OpensTheTools", dom("F12", "F12"), kept()},
        PageKeyCase{"TheSystemKeysCombinations", dom("KeyA", "a", kNone, true), kept()},
        PageKeyCase{"AKeyThatTypesNothingElse", dom("AudioVolumeUp", "AudioVolumeUp"), kept()},
        PageKeyCase{"PunctuationTypesItsText", dom("Comma", ","), taken(characterKey(','))},
        PageKeyCase{"CtrlWithPunctuation", dom("BracketLeft", "[", kCtrl), kept()},
        PageKeyCase{"CtrlIIsTheBrowsers", dom("KeyI", "i", kCtrl), kept()}),
    [](const auto& info) { return info.param.name; });

// A plain TEST, so it does not use the PageKeys fixture above. It is reported under PageKeys, the
// table's cases under Keys/PageKeys.
TEST(PageKeys, CtrlWithALetterReadsTheUnshiftedLetterAndTypesNothing) {
  // The browser reports "A" because Shift is held, yet the layout's character must come out as
  // 'a', and the text empty because Ctrl is down. The same key with Shift alone, below, does type
  // "A".
  const PhysicalKeyDown down = physicalKeyOf(dom("KeyA", "A", kCtrlShift), 4);
  EXPECT_EQ(down.layoutCharacter, U'a');
  EXPECT_EQ(down.text, "");
  EXPECT_EQ(physicalKeyOf(dom("KeyA", "A", kShift), 4).text, "A");
  // One character but two bytes in UTF-8: what counts as typed text cannot be told by a length of
  // one byte. "Enter" on the next line is the opposite case, a key's name that must not be taken
  // for text.
  EXPECT_EQ(physicalKeyOf(dom("Digit2", "é"), 31).text, "é");
  EXPECT_EQ(physicalKeyOf(dom("Enter", "Enter"), 40).text, "");
}

// What reaches the console and the standstill from the page's keyboard.
struct Received : KeySink, Standstill {
  std::vector<KeyPress> keys;
  // Counts the presses that bring no key, which in these tests come from lone modifiers.
  int keyDowns = 0;
  int breaks = 0;
  // Arrives through the Standstill side, while keys, key-downs and breaks arrive through KeySink.
  int pauses = 0;
  void keyPressed(KeyPress key) override { keys.push_back(key); }
  void keyDownOnly() override { ++keyDowns; }
  void breakPressed() override { ++breaks; }
  // Holding and releasing are left uncounted: of the standstill's calls, these tests look only at
  // the Pause key.
  void hold(StillReason) override {}
  void release(StillReason) override {}
  void pausePressed() override { ++pauses; }
};

// GoogleTest builds a new fixture for each test, so the counts start at zero and no modifier is
// left held from the test before.
class PageKeyboardTest : public ::testing::Test {
 protected:
  using Clock = PageKeyboard::Clock;
  static constexpr auto kMs = std::chrono::milliseconds(1);

  // `at` is counted from `start`; left out, it is zero, so keys sent one after another go down at
  // the same instant.
  void down(const DomKeyDown& key, Clock::duration at = {}) { keyboard.keyDown(key, start + at); }

  // The tests hand the keyboard its times as offsets from this one reading, so half a second
  // passes without any sleeping.
  Clock::time_point start = Clock::now();
  // Must stay declared before the keyboard, whose initialiser uses it: members are built in the
  // order they are declared and destroyed in reverse.
  Received received;
  // One object is passed twice, first as the sink for keys, then as the standstill.
  PageKeyboard keyboard{received, received};
};

// Each modifier alone, with the flags a browser gives its own key-down.
struct LoneModifierCase {
  std::string name;
  DomKeyDown down;
};

// Repeats the members of PageKeyboardTest because a parameterised test needs a fixture derived
// from TestWithParam.
class PageKeyboardLoneModifier : public ::testing::TestWithParam<LoneModifierCase> {
 protected:
  PageKeyboard::Clock::time_point start = PageKeyboard::Clock::now();
  Received received;
  PageKeyboard keyboard{received, received};
};

TEST_P(PageKeyboardLoneModifier, CountsOnItsRelease) {
  keyboard.keyDown(GetParam().down, start);
  // Nothing may count yet, since the modifier could still turn out to be the start of a shortcut.
  EXPECT_EQ(received.keyDowns, 0);
  keyboard.keyUp(GetParam().down.code);
  EXPECT_EQ(received.keyDowns, 1);
  EXPECT_TRUE(received.keys.empty());
}

TEST_P(PageKeyboardLoneModifier, CountsOnceHeldAloneHalfASecond) {
  keyboard.keyDown(GetParam().down, start);
  // An assertion that ends the test, because the next line dereferences the deadline.
  ASSERT_TRUE(keyboard.due().has_value());
  // Passing exactly the deadline must be enough to count. The release that follows must not count
  // a second time, so the total stays at one.
  keyboard.heldAloneUntil(*keyboard.due());
  keyboard.keyUp(GetParam().down.code);
  EXPECT_EQ(received.keyDowns, 1);
}

TEST_P(PageKeyboardLoneModifier, NeverCountsHeldForABrowserKey) {
  keyboard.keyDown(GetParam().down, start);
  // F5 stays with the browser under each of these modifiers. It goes down carrying the modifier's
  // own flags, as it would while that key is held.
  keyboard.keyDown(dom("F5", "F5", GetParam().down.modifiers, GetParam().down.meta), start);
  keyboard.keyUp("F5");
  keyboard.keyUp(GetParam().down.code);
  // Runs well past the half second after both keys are up, so a deadline left pending from the
  // first key-down would show as a count.
  keyboard.heldAloneUntil(start + std::chrono::seconds(2));
  EXPECT_EQ(received.keyDowns, 0);
  EXPECT_TRUE(received.keys.empty());
}

// Nine cases run through three tests. AltRight and AltGraph share the code "AltRight" and differ
// in the reported key and flag, so each needs a name of its own.
INSTANTIATE_TEST_SUITE_P(
    LeftAndRight, PageKeyboardLoneModifier,
    ::testing::Values(LoneModifierCase{"ShiftLeft", dom("ShiftLeft", "Shift", kShift)},
                      LoneModifierCase{"ShiftRight", dom("ShiftRight", "Shift", kShift)},
                      LoneModifierCase{"ControlLeft", dom("ControlLeft", "Control", kCtrl)},
                      LoneModifierCase{"ControlRight", dom("ControlRight", "Control", kCtrl)},
                      LoneModifierCase{"AltLeft", dom("AltLeft", "Alt", kAlt)},
                      LoneModifierCase{"AltRight", dom("AltRight", "Alt", kAlt)},
                      // Where the layout makes the right-hand Alt AltGr.
                      LoneModifierCase{"AltGraph", dom("AltRight", "AltGraph", kAltGr)},
                      LoneModifierCase{"MetaLeft", dom("MetaLeft", "Meta", kNone, true)},
                      LoneModifierCase{"MetaRight", dom("MetaRight", "Meta", kNone, true)}),
    [](const auto& info) { return info.param.name; });

TEST_F(PageKeyboardTest, TheModifiersOfABrowserShortcutNeverCount) {
  // Ctrl+T and Ctrl+Shift+I: the browser's, and nothing reaches the console.
  down(dom("ControlLeft", "Control", kCtrl));
  down(dom("KeyT", "t", kCtrl));
  keyboard.keyUp("KeyT");
  keyboard.keyUp("ControlLeft");
  down(dom("ControlLeft", "Control", kCtrl));
  down(dom("ShiftLeft", "Shift", kCtrlShift));
  down(dom("KeyI", "I", kCtrlShift));
  keyboard.keyUp("ShiftLeft");
  keyboard.keyUp("ControlLeft");
  keyboard.heldAloneUntil(start + 2'000 * kMs);
  EXPECT_EQ(received.keyDowns, 0);
  EXPECT_TRUE(received.keys.empty());
}

TEST_F(PageKeyboardTest, AModifierHeldAloneCountsOnceAfterHalfASecond) {
  down(dom("AltLeft", "Alt", kAlt));
  ASSERT_TRUE(keyboard.due().has_value());
  // One millisecond short of the half second. This early call must leave the deadline standing,
  // since due() is read again below.
  keyboard.heldAloneUntil(start + 499 * kMs);
  EXPECT_EQ(received.keyDowns, 0);
  keyboard.heldAloneUntil(*keyboard.due());
  EXPECT_EQ(received.keyDowns, 1);
  // Its repeats and its release add nothing.
  down(dom("AltLeft", "Alt", kAlt, false, true), 600 * kMs);
  keyboard.keyUp("AltLeft");
  EXPECT_EQ(received.keyDowns, 1);
}

TEST_F(PageKeyboardTest, AModifierHeldAsTheKeyboardLeftIsNoLoneModifier) {
  down(dom("AltLeft", "Alt", kAlt));
  keyboard.keyboardLeft();  // Alt+Tab to another window
  // The release may still arrive after the keyboard has left, and must find no modifier waiting to
  // be counted.
  keyboard.keyUp("AltLeft");
  EXPECT_EQ(received.keyDowns, 0);
}

TEST_F(PageKeyboardTest, KeysBreakAndPauseGoWhereTheyBelong) {
  down(dom("KeyA", "a"));
  // Break is recognised from the Ctrl flag on the Pause key itself; no key-down for Ctrl is sent
  // first.
  down(dom("Pause", "Cancel", kCtrl));
  down(dom("Pause", "Pause"));
  EXPECT_EQ(received.keys, std::vector<KeyPress>{characterKey('a')});
  EXPECT_EQ(received.breaks, 1);
  EXPECT_EQ(received.pauses, 1);
  // The browser's own keys never reach the console.
  down(dom("KeyC", "c", kCtrl));
  down(dom("F5", "F5"));
  EXPECT_EQ(received.keys, std::vector<KeyPress>{characterKey('a')});
  // Once stopped, nothing reaches the console.
  keyboard.stop();
  // After the stop both paths are tried: an ordinary key, and a modifier pressed and released,
  // which would otherwise count. The one key still recorded is the 'a' from before.
  down(dom("KeyB", "b"));
  down(dom("ShiftLeft", "Shift", kShift));
  keyboard.keyUp("ShiftLeft");
  EXPECT_EQ(received.keys.size(), 1u);
  EXPECT_EQ(received.keyDowns, 0);
}

// The touch pad: the six moves and swords as on the numeric keypad, the
// other keys beside them, each labelled with its key.
TEST(TouchPad, HoldsThePlayingKeysLaidOutAsTheKeypad) {
  // Compared index by index, so the order of touchPadKeys() matters as well as its contents. The
  // letters are sent as capitals, 'Y' and not 'y'.
  const std::vector<std::pair<std::string, KeyPress>> expected = {
      {"7", characterKey('7')},     {"8", characterKey('8')},       {"9", characterKey('9')},
      {"4", characterKey('4')},     {"6", characterKey('6')},       {"2", characterKey('2')},
      {"Y", characterKey('Y')},     {"N", characterKey('N')},       {"C", characterKey('C')},
      {"A", characterKey('A')},     {"B", characterKey('B')},       {"D", characterKey('D')},
      {"Esc", characterKey(27)},    {"Backspace", characterKey(8)}, {"Enter", characterKey(13)},
      {"Space", characterKey(' ')},
  };
  const auto keys = touchPadKeys();
  // Ends the test on a mismatch, since the loop below indexes both lists with one counter.
  ASSERT_EQ(keys.size(), expected.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(keys[i].label, expected[i].first) << i;
    EXPECT_EQ(keys[i].press, expected[i].second) << keys[i].label;
  }
  // 7 8 9 / 4 _ 6 / _ 2 _ in the first three columns.
  const std::vector<std::tuple<std::string, int, int>> keypad = {
      {"7", 0, 0}, {"8", 0, 1}, {"9", 0, 2}, {"4", 1, 0}, {"6", 1, 2}, {"2", 2, 1}};
  for (const auto& [label, row, column] : keypad) {
    const auto key = std::find_if(keys.begin(), keys.end(),
                                  [&](const TouchPadKey& k) { return k.label == label; });
    // Guards the two dereferences below when a label is not found.
    ASSERT_NE(key, keys.end());
    EXPECT_EQ(key->row, row) << label;
    EXPECT_EQ(key->column, column) << label;
  }
}

// A key's face fits a narrow key: at most five characters, the name
// itself where it is that short.
TEST(TouchPad, EachFaceFitsANarrowKey) {
  for (const TouchPadKey& key : touchPadKeys()) {
    // Counts characters rather than bytes by leaving out UTF-8 continuation bytes, whose top two
    // bits are 10. The bytes E2 8C AB count as one: E2 masked with C0 gives C0, while 8C and AB
    // both give 80.
    const auto characters = std::count_if(key.face.begin(), key.face.end(),
                                          [](char byte) { return (byte & 0xC0) != 0x80; });
    EXPECT_GE(characters, 1) << key.label;
    EXPECT_LE(characters, 5) << key.label;
    // "Enter" and "Space", with five letters, must show their own names; "Backspace", with nine,
    // needs a shorter face.
    if (key.label.size() <= 5) {
      EXPECT_EQ(key.face, key.label);
    }
  }
}

TEST(TouchPad, NoTwoKeysShareACellAndAllFitThePad) {
  // Holds each occupied cell as row and column; inside this test it hides the function taken().
  std::set<std::pair<int, int>> taken;
  for (const TouchPadKey& key : touchPadKeys()) {
    // A span of zero would make the loop below run no times, and the key would pass without
    // claiming a cell.
    ASSERT_GE(key.span, 1) << key.label;
    ASSERT_GE(key.column, 0) << key.label;
    // The sum is one past the key's last column, so it may equal the number of columns but not
    // exceed it.
    ASSERT_LE(key.column + key.span, kTouchPadColumns) << key.label;
    for (int column = key.column; column < key.column + key.span; ++column) {
      // insert() reports false in `second` when the cell is already there. A key at column 3 with
      // a span of 2 claims columns 3 and 4, so an overlap with any part of a wide key is caught.
      EXPECT_TRUE(taken.insert({key.row, column}).second) << key.label;
    }
  }
}

}  // namespace
}  // namespace brimmel
