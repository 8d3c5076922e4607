// The kitty keyboard protocol's key events, byte strings in, PC keys out.
#include "host/terminal/kitty_keys.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace brimmel {
namespace {

// This and scan build expected keys with the same characterKey and scanKey the rest of the program
// uses, so a case names a key and not its fields.
constexpr TerminalKey character(std::uint8_t code) {
  return TerminalKey{TerminalKey::Kind::key, characterKey(code)};
}
constexpr TerminalKey scan(ScanCode scanCode) {
  return TerminalKey{TerminalKey::Kind::key, scanKey(scanCode)};
}
// A default TerminalKey is the key-down without a code: something was pressed, but the PC has no
// character or scan code for it.
constexpr TerminalKey keyDownOnly{};
constexpr TerminalKey breakKey{TerminalKey::Kind::breakKey, {}};
constexpr TerminalKey pauseKey{TerminalKey::Kind::pause, {}};

using Clock = KittyKeyDecoder::Clock;

// The span only looks into the string, so the string has to live until feed returns.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// Each call starts a fresh decoder, so no held modifier or half-read sequence carries over from
// another case. All the bytes arrive at one moment and heldAloneUntil isn't asked, so these cases
// leave the half-second rule out.
std::vector<TerminalKey> decode(const std::string& bytes) {
  const KeyTranslator translator;
  KittyKeyDecoder decoder(translator);
  return decoder.feed(bytesOf(bytes), Clock::time_point{});
}

// The name serves as the test's name, so it must be unique within its suite and free of spaces.
struct KittyCase {
  const char* name;
  std::string bytes;
  std::vector<TerminalKey> keys;
};

class KittyDecoding : public ::testing::TestWithParam<KittyCase> {};

TEST_P(KittyDecoding, GivesThePcKeys) {
  EXPECT_EQ(decode(GetParam().bytes), GetParam().keys);
}

// A sequence reads key number, then modifiers with an event after a colon, then text. The modifier
// field is 1 plus bits: Shift 1, Alt 2, Ctrl 4, Super 8, Caps Lock 64, Num Lock 128, so 193 is
// both locks. Event 2 is a repeat, 3 a release, and none means a press. A modifier gives its
// key-down at the release, and only if its press was seen and nothing else came between. A second
// modifier spoils both, and in ShiftHeldForAKeyWithoutCode the one key-down belongs to key 57376,
// not to Shift.
INSTANTIATE_TEST_SUITE_P(
    ModifiersAlone, KittyDecoding,
    ::testing::Values(
        KittyCase{"ShiftTapped", "\x1b[57441;2u\x1b[57441;1:3u", {keyDownOnly}},
        KittyCase{"ShiftDownCountsOnlyLater", "\x1b[57441;2u", {}},
        KittyCase{"ShiftUpAlone", "\x1b[57441;2:3u", {}},
        KittyCase{
            "ShiftRepeatsThenUp", "\x1b[57441;2u\x1b[57441;2:2u\x1b[57441;1:3u", {keyDownOnly}},
        KittyCase{"CtrlTapped", "\x1b[57442;5u\x1b[57442;1:3u", {keyDownOnly}},
        KittyCase{"AltWithoutModifierFields", "\x1b[57443u\x1b[57443;1:3u", {keyDownOnly}},
        KittyCase{
            "RightShiftCtrlAltTapped",
            "\x1b[57447;2u\x1b[57447;1:3u\x1b[57448;5u\x1b[57448;1:3u\x1b[57449;3u\x1b[57449;1:3u",
            {keyDownOnly, keyDownOnly, keyDownOnly}},
        KittyCase{"SuperTapped", "\x1b[57444;9u\x1b[57444;1:3u", {keyDownOnly}},
        KittyCase{"CapsLockTapped", "\x1b[57358;65u\x1b[57358;65:3u", {keyDownOnly}},
        KittyCase{"NumLockWithBothLocksOn", "\x1b[57360;193u\x1b[57360;65:3u", {keyDownOnly}},
        // The terminal keeps its own shortcut's key: only the modifiers come.
        KittyCase{"CtrlShiftHeldForTheTerminal",
                  "\x1b[57442;5u\x1b[57441;6u\x1b[57441;5:3u\x1b[57442;1:3u",
                  {}},
        KittyCase{"ShiftHeldForALetter",
                  "\x1b[57441;2u\x1b[97;2;65u\x1b[97;2:3u\x1b[57441;1:3u",
                  {character('A')}},
        KittyCase{"ShiftHeldForPastedText",
                  "\x1b[57441;2u"
                  "ab"
                  "\x1b[57441;1:3u",
                  {character('a'), character('b')}},
        KittyCase{"ShiftHeldForAKeyWithoutCode",
                  "\x1b[57441;2u\x1b[57376;2u\x1b[57441;1:3u",
                  {keyDownOnly}},
        KittyCase{"ShiftTappedWhileCtrlIsHeld", "\x1b[57442;5u\x1b[57441;6u\x1b[57441;5:3u", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The text field decides when it is there: key 97 with text 65 gives 'A', and two code points give
// two keys. Without text the key number and Shift are used, so 97 with field 2 is 'A' as well.
// Text is turned into the PC code page, where code point 233 is 130; 9731 has no place there and
// becomes a key-down only. Repeats count like presses and releases give nothing. Bytes outside any
// sequence, such as pasted UTF-8, go through the same code page.
INSTANTIATE_TEST_SUITE_P(
    TextKeys, KittyDecoding,
    ::testing::Values(
        KittyCase{"LetterWithItsText", "\x1b[97;;97u", {character('a')}},
        KittyCase{"LetterReleased", "\x1b[97;1:3u", {}},
        KittyCase{"LetterRepeated", "\x1b[97;1:2;97u", {character('a')}},
        KittyCase{"ShiftedLetterByItsText", "\x1b[97;2;65u", {character('A')}},
        KittyCase{"ShiftedLetterWithoutText", "\x1b[97;2u", {character('A')}},
        KittyCase{"LetterWithoutAnyField", "\x1b[100u", {character('d')}},
        KittyCase{"DigitUnderCapsLock", "\x1b[52;65;52u", {character('4')}},
        KittyCase{"TextOfSeveralCodePoints", "\x1b[0;;104:105u", {character('h'), character('i')}},
        KittyCase{"TextOutsideTheCodePage", "\x1b[0;;9731u", {keyDownOnly}},
        KittyCase{"AccentedText", "\x1b[233;;233u", {character(130)}},
        KittyCase{"AlternateKeysIgnored", "\x1b[97:65:97;2;65u", {character('A')}},
        KittyCase{"PlainTextAsPasted", "n\r", {character('n'), character(13)}},
        KittyCase{"PastedUtf8", "\xc3\xa9", {character(130)}}),
    [](const auto& info) { return std::string(info.param.name); });

// Ctrl with a character gives the control code in its low five bits: 99 gives 3 and 92 gives 28.
// Space would give 0 that way, but the case expects a key-down only. The locks must not get in the
// way: 69 is 1 + 4 + 64, Ctrl with Caps Lock, and still gives 3. Pause becomes a break only with
// Ctrl; with Shift it stays a pause. Key 127 arrives as 8, the PC's Backspace.
INSTANTIATE_TEST_SUITE_P(
    ControlKeys, KittyDecoding,
    ::testing::Values(KittyCase{"EscNeedsNoWait", "\x1b[27u", {character(27)}},
                      KittyCase{"EscWithBothLocks", "\x1b[27;193u", {character(27)}},
                      KittyCase{"EscReleased", "\x1b[27;1:3u", {}},
                      KittyCase{"Enter", "\x1b[13u", {character(13)}},
                      KittyCase{"EnterWithBothLocks", "\x1b[13;193u", {character(13)}},
                      KittyCase{"Backspace", "\x1b[127u", {character(8)}},
                      KittyCase{"Tab", "\x1b[9u", {character(9)}},
                      KittyCase{"ShiftTab", "\x1b[9;2u", {scan(ScanCode::shiftTab)}},
                      KittyCase{"CtrlC", "\x1b[99;5u", {character(3)}},
                      KittyCase{"CtrlCWithCapsLock", "\x1b[99;69u", {character(3)}},
                      KittyCase{"CtrlShiftC", "\x1b[99;6u", {character(3)}},
                      KittyCase{"CtrlBackslash", "\x1b[92;5u", {character(28)}},
                      KittyCase{"CtrlSpaceHasNoCode", "\x1b[32;5u", {keyDownOnly}},
                      KittyCase{"CtrlPauseIsBreak", "\x1b[57362;5u", {breakKey}},
                      KittyCase{"PauseAlone", "\x1b[57362u", {pauseKey}},
                      KittyCase{"ShiftPauseStillPauses", "\x1b[57362;2u", {pauseKey}},
                      KittyCase{"PauseReleased", "\x1b[57362;1:3u", {}},
                      KittyCase{"AltLetter", "\x1b[120;3u", {scan(ScanCode::altX)}},
                      KittyCase{"AltDigit", "\x1b[49;3u", {scan(ScanCode::alt1)}},
                      KittyCase{"F13HasNoPcCode", "\x1b[57376u", {keyDownOnly}}),
    [](const auto& info) { return std::string(info.param.name); });

// These keys end in a letter or in "~", with the modifiers in the second field: "1;5D" is Ctrl (1
// + 4) with Left. Lock bits are left out before the scan code is chosen, so 129 gives plain Left
// and 69 gives Ctrl-Right. Shift makes no difference to an arrow but selects a code of its own for
// F1. Ctrl and Shift together on Left have no PC code, so the press is still reported, as a
// key-down only. The last two cases are forms from outside the protocol that have to keep working.
INSTANTIATE_TEST_SUITE_P(
    NavigationAndFunctionKeys, KittyDecoding,
    ::testing::Values(KittyCase{"Up", "\x1b[A", {scan(ScanCode::up)}},
                      KittyCase{"LeftWithNumLock", "\x1b[1;129D", {scan(ScanCode::left)}},
                      KittyCase{"ShiftRight", "\x1b[1;2C", {scan(ScanCode::right)}},
                      KittyCase{"DownReleased", "\x1b[1;1:3B", {}},
                      KittyCase{"DownRepeated", "\x1b[1;1:2B", {scan(ScanCode::down)}},
                      KittyCase{"Home", "\x1b[H", {scan(ScanCode::home)}},
                      KittyCase{"HomeAsNumber", "\x1b[7~", {scan(ScanCode::home)}},
                      KittyCase{"End", "\x1b[F", {scan(ScanCode::end)}},
                      KittyCase{"Insert", "\x1b[2~", {scan(ScanCode::insert)}},
                      KittyCase{"Delete", "\x1b[3~", {scan(ScanCode::del)}},
                      KittyCase{"PageUp", "\x1b[5~", {scan(ScanCode::pageUp)}},
                      KittyCase{"PageDown", "\x1b[6~", {scan(ScanCode::pageDown)}},
                      KittyCase{"CtrlLeft", "\x1b[1;5D", {scan(ScanCode::ctrlLeft)}},
                      KittyCase{"CtrlRightWithCapsLock", "\x1b[1;69C", {scan(ScanCode::ctrlRight)}},
                      KittyCase{"CtrlEnd", "\x1b[1;5F", {scan(ScanCode::ctrlEnd)}},
                      KittyCase{"CtrlPageDown", "\x1b[6;5~", {scan(ScanCode::ctrlPageDown)}},
                      KittyCase{"AltUp", "\x1b[1;3A", {scan(ScanCode::altUp)}},
                      KittyCase{"CtrlShiftLeftHasNoPcCode", "\x1b[1;6D", {keyDownOnly}},
                      KittyCase{"F1", "\x1b[P", {scan(ScanCode::f1)}},
                      KittyCase{"F3", "\x1b[13~", {scan(ScanCode::f3)}},
                      KittyCase{"F4WithNumLock", "\x1b[1;129S", {scan(ScanCode::f4)}},
                      KittyCase{"F5", "\x1b[15~", {scan(ScanCode::f5)}},
                      KittyCase{"F10", "\x1b[21~", {scan(ScanCode::f10)}},
                      KittyCase{"F12", "\x1b[24~", {scan(ScanCode::f12)}},
                      KittyCase{"ShiftF1", "\x1b[1;2P", {scan(ScanCode::shiftF1)}},
                      KittyCase{"CtrlF10", "\x1b[21;5~", {scan(ScanCode::ctrlF10)}},
                      KittyCase{"AltF12", "\x1b[24;3~", {scan(ScanCode::altF12)}},
                      KittyCase{"F5Released", "\x1b[15;1:3~", {}},
                      KittyCase{"OlderShiftTab", "\x1b[Z", {scan(ScanCode::shiftTab)}},
                      KittyCase{"CursorKeysModeUp", "\x1bOA", {scan(ScanCode::up)}}),
    [](const auto& info) { return std::string(info.param.name); });

// The keypad has key numbers of its own, and digits and cursor keys have different ones: 57403 is
// '4' even without text, while 57417 is Left. So the key number, not the Num Lock bit, tells which
// is meant. 57405 with field 193 and text 54 gives '6' although both locks are on.
INSTANTIATE_TEST_SUITE_P(
    Keypad, KittyDecoding,
    ::testing::Values(
        KittyCase{"SixByItsTextWithBothLocks", "\x1b[57405;193;54u", {character('6')}},
        KittyCase{"SixReleased", "\x1b[57405;129:3;54u", {}},
        KittyCase{"DigitWithoutText", "\x1b[57403u", {character('4')}},
        KittyCase{"EnterWithoutText", "\x1b[57414u", {character(13)}},
        KittyCase{"EnterWithItsText", "\x1b[57414;129;13u", {character(13)}},
        KittyCase{"PlusWithoutText", "\x1b[57413u", {character('+')}},
        KittyCase{"LeftWithoutNumLock", "\x1b[57417u", {scan(ScanCode::left)}},
        KittyCase{"CtrlRightWithoutNumLock", "\x1b[57418;5u", {scan(ScanCode::ctrlRight)}},
        KittyCase{"DeleteWithoutNumLock", "\x1b[57426u", {scan(ScanCode::del)}},
        KittyCase{"BeginHasNoCode", "\x1b[57427u", {keyDownOnly}}),
    [](const auto& info) { return std::string(info.param.name); });

// Answers from the terminal, marked by "?", must not look like typing. An unknown but complete
// sequence is still somebody's key press, so it gives a key-down only, and so do numbers too big
// to use. A sequence broken off by a control byte vanishes while that byte is delivered, here as
// 1. One of 80 digits is dropped up to and including its final "u", without a key-down, and the
// "q" after it arrives. Esc followed by a letter gives both keys.
INSTANTIATE_TEST_SUITE_P(
    NoKeys, KittyDecoding,
    ::testing::Values(
        KittyCase{"FlagsAnswer", "\x1b[?27u", {}},
        KittyCase{"DeviceAttributesAnswer", "\x1b[?62;c", {}},
        KittyCase{"UnknownSequenceIsAKeyWithoutCode", "\x1b[99~", {keyDownOnly}},
        KittyCase{"OlderEscThenLetter", "\x1bx", {character(27), character('x')}},
        KittyCase{"BrokenOffSequenceDropped", "\x1b[57\x01", {character(1)}},
        KittyCase{
            "OverlongSequenceDropped", "\x1b[" + std::string(80, '1') + "uq", {character('q')}},
        KittyCase{"HugeNumbersIgnored", "\x1b[99999999999999;99999999999u", {keyDownOnly}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KittyKeyDecoder, SequenceSplitBetweenReadsArrivesWhole) {
  const KeyTranslator translator;
  KittyKeyDecoder decoder(translator);
  const std::string first = "\x1b[9";
  const std::string second = "7;;97u";
  // The first half must give nothing and be kept; together the halves make "97;;97u" after the
  // introducer, a letter with its text. Losing the first half would turn the rest into loose
  // characters.
  EXPECT_TRUE(decoder.feed(bytesOf(first), Clock::time_point{}).empty());
  EXPECT_EQ(decoder.feed(bytesOf(second), Clock::time_point{}), std::vector{character('a')});
}

// Key events read at their times, in milliseconds, the decoder asked after
// each read (and at a read of nothing, when the wait for keys times out)
// whether a modifier has been held alone long enough.
TEST(KittyKeyDecoder, CountsAModifierHeldAloneForHalfASecond) {
  struct Read {
    int ms;
    std::string bytes;
  };
  // Keys from all the reads of a case are gathered in one list, so a case fixes how many come in
  // total, not at which read.
  struct Case {
    const char* name;
    std::vector<Read> reads;
    std::vector<TerminalKey> keys;
  };
  // The half second is inclusive: Shift pressed at 0 gives nothing at 499 and its key-down at 500.
  // It counts once, so neither the later wait at 900 nor a release at 700 adds another. A second
  // modifier at 100 rules out both, however long they are held. In the last case the press at 2000
  // comes with no release before it and starts a new count, so letting go at 2100 is a tap and
  // gives the second key-down.
  const Case cases[] = {
      {"Shift held alone, once",
       {{0, "\x1b[57441;2u"}, {499, ""}, {500, ""}, {900, ""}},
       {keyDownOnly}},
      {"Shift held alone, then let go",
       {{0, "\x1b[57441;2u"}, {600, ""}, {700, "\x1b[57441;1:3u"}},
       {keyDownOnly}},
      {"Ctrl and Shift held for the terminal's shortcut",
       {{0, "\x1b[57442;5u"},
        {100, "\x1b[57441;6u"},
        {1000, ""},
        {1100, "\x1b[57441;5:3u"},
        {1200, "\x1b[57442;1:3u"}},
       {}},
      {"Ctrl held, then a letter after the half second",
       {{0, "\x1b[57442;5u"}, {600, ""}, {700, "\x1b[99;5u"}, {800, "\x1b[57442;1:3u"}},
       {keyDownOnly, character(3)}},
      {"a press whose release went to another tab counts afresh",
       {{0, "\x1b[57441;2u"}, {1000, ""}, {2000, "\x1b[57441;2u"}, {2100, "\x1b[57441;1:3u"}},
       {keyDownOnly, keyDownOnly}},
  };
  for (const Case& c : cases) {
    // A fresh decoder for each case, or a modifier left down by one would count in the next.
    const KeyTranslator translator;
    KittyKeyDecoder decoder(translator);
    std::vector<TerminalKey> keys;
    for (const Read& read : c.reads) {
      // Times are made up from the clock's zero point, so the test neither sleeps nor depends on
      // the speed of the machine.
      const Clock::time_point now = Clock::time_point{} + std::chrono::milliseconds(read.ms);
      for (const TerminalKey& key : decoder.feed(bytesOf(read.bytes), now))
        keys.push_back(key);
      // Asked after feed with the same time, so a release or a second key in this read is taken in
      // before the hold is judged. An empty result adds nothing.
      if (const auto key = decoder.heldAloneUntil(now)) keys.push_back(*key);
    }
    EXPECT_EQ(keys, c.keys) << c.name;
  }
}

}  // namespace
}  // namespace brimmel
