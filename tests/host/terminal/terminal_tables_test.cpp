// The terminal front end's tables: glyphs, colours, keys and the picture left
// behind after the program ends.
#include <gtest/gtest.h>
#include <iconv.h>

// Checks the terminal front end's lookup tables against values written out here and, for code page
// 437, against the C library's iconv. Small helpers turn readable text into what the checks need:
// UTF-8 into code points, a string into a burst of raw input. The later tests build on the earlier
// ones: the bytes expected of shellPicture combine the glyphs and colour sequences checked before,
// and bursts go through the same translator whose single keys are tested first. NCURSES_WIDECHAR
// has to be defined before curses.h, which reads it to choose its wide-character declarations.
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <clocale>
#include <cwchar>
#include <cwctype>
#include <string>
#include <string_view>
#include <vector>

#include "host/pc/cp437.h"
#include "host/terminal/key_translation.h"
#include "host/terminal/shell_picture.h"
#include "host/terminal/terminal_colours.h"

namespace brimmel {
namespace {

// The lead byte gives the length, and shifting 0x3F right by length - 1 leaves a mask for its
// payload bits; each following byte adds six more. E2 98 BA has length 3: 0xE2 & 0x0F is 2, then
// 0x98, then 0x263A. The text must be well-formed UTF-8, since the following bytes are not
// checked.
std::u32string decodeUtf8(const std::string& text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int k = 1; k < length; ++k)
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out += c;
    i += length;
  }
  return out;
}

// glibc's own code page 437 converter, for the codes where it gives glyphs.
char32_t iconvCp437(std::uint8_t code) {
  // UTF-32LE names the byte order, so iconv writes no byte order mark and one character fills the
  // four bytes of out exactly.
  iconv_t converter = iconv_open("UTF-32LE", "CP437");
  EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1));
  char in = static_cast<char>(code);
  // Zeroed, so a code that iconv does not convert comes back as 0 rather than as leftover bytes.
  unsigned char out[4] = {};
  char* inPointer = &in;
  char* outPointer = reinterpret_cast<char*>(out);
  std::size_t inLeft = 1;
  std::size_t outLeft = sizeof out;
  iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
  iconv_close(converter);
  return out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
}

TEST(Cp437, ControlCodesShowTheirPcGlyphs) {
  const std::u32string glyphs = decodeUtf8("☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼");
  // Code n stands at index n - 1, and the loop below relies on all 31 being there; the ASSERT ends
  // the test before a shorter string is indexed past its end.
  ASSERT_EQ(glyphs.size(), 31u);
  for (int code = 1; code < 32; ++code) {
    EXPECT_EQ(unicodeOfCp437(static_cast<std::uint8_t>(code)), glyphs[code - 1]) << code;
  }
  EXPECT_EQ(unicodeOfCp437(0), U' ');
  EXPECT_EQ(unicodeOfCp437(127), decodeUtf8("⌂")[0]);
}

TEST(Cp437, PrintableAndHighCodesMatchTheSystemConverter) {
  for (int code = 32; code < 256; ++code) {
    // The converter has no glyph for 127; the test above checks the one the PC shows.
    if (code == 127) continue;
    const auto byte = static_cast<std::uint8_t>(code);
    EXPECT_EQ(unicodeOfCp437(byte), iconvCp437(byte)) << code;
  }
  EXPECT_EQ(unicodeOfCp437(176), decodeUtf8("░")[0]);
  EXPECT_EQ(unicodeOfCp437(178), decodeUtf8("▓")[0]);
}

// A glyph of width 0 or 2 would shift the cells after it in a row, so each code has to take one
// column. Code 0 passes because it shows as a space.
TEST(Cp437, EveryCodeIsOnePrintableColumn) {
  // wcwidth and iswcntrl answer by the LC_CTYPE locale, and the plain C locale would not count the
  // glyphs beyond ASCII as printable.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<wchar_t>(unicodeOfCp437(static_cast<std::uint8_t>(code)));
    EXPECT_FALSE(std::iswcntrl(static_cast<wint_t>(c))) << code;
    EXPECT_EQ(wcwidth(c), 1) << code;
  }
}

// Going there and back also proves the upper 128 glyphs distinct: if two codes shared a glyph, it
// could map back to only one of them.
TEST(Cp437, TypedCharactersMapBackToTheirCodes) {
  for (int code = 128; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    EXPECT_EQ(cp437OfUnicode(unicodeOfCp437(byte)), byte) << code;
  }
  EXPECT_EQ(cp437OfUnicode(U'q'), 'q');
  EXPECT_EQ(cp437OfUnicode(U'\u20AC'), std::nullopt);  // the euro sign is not in the code page
  EXPECT_EQ(cp437OfUnicode(U'\u263A'), std::nullopt);  // nor can a typed glyph stand for code 1
}

TEST(Utf8, EncodesEachLength) {
  const struct {
    char32_t character;
    std::string bytes;
  } cases[] = {
      {U'A', "A"},
      {U'\u00E9', "\xC3\xA9"},
      {U'\u263A', "\xE2\x98\xBA"},
      {U'\U0001F600', "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    // A new string for each case, since appendUtf8 adds to what the string already holds.
    std::string out;
    appendUtf8(out, c.character);
    EXPECT_EQ(out, c.bytes) << static_cast<std::uint32_t>(c.character);
  }
}

// The PC counts blue as 1 and red as 4, curses the other way round, so those two bits swap while
// the green and bright bits stay. PC 3 (cyan) becomes 6, and PC 9 (light blue) becomes 8 + 4 = 12.
TEST(Colours, PcColoursMapToCursesColours) {
  const short expected[16] = {
      COLOR_BLACK,     COLOR_BLUE,        COLOR_GREEN,      COLOR_CYAN,
      COLOR_RED,       COLOR_MAGENTA,     COLOR_YELLOW,     COLOR_WHITE,
      8 + COLOR_BLACK, 8 + COLOR_BLUE,    8 + COLOR_GREEN,  8 + COLOR_CYAN,
      8 + COLOR_RED,   8 + COLOR_MAGENTA, 8 + COLOR_YELLOW, 8 + COLOR_WHITE,
  };
  for (int pc = 0; pc < 16; ++pc)
    EXPECT_EQ(ansiColourOf(pc), expected[pc]) << pc;
}

// A style is a pair number, bold and blink. The pair is background * 16 + foreground + 1, in PC
// colour numbers: 0x1F gives 16 + 15 + 1 = 32. With eight colours the factor is 8 and the
// foreground's bright bit turns into bold, so 0x0B gives 3 + 1 = 4 and bold. Without colours the
// pair stays 0, and only bold and blink are left to tell attributes apart.
TEST(Colours, AttributesMapToStyles) {
  const Palette sixteen{ColourDepth::sixteen, 256};
  // Pairs are numbered from 0, so 64 of them end at 63. 0x76 needs 56 + 6 + 1 = 63 and fits; 0x77
  // would need 64 and falls back to pair 8.
  const Palette eight{ColourDepth::eight, 64};
  const Palette mono{ColourDepth::none, 0};
  const struct {
    std::uint8_t attribute;
    Palette palette;
    CellStyle style;
  } cases[] = {
      {0x07, sixteen, {8, false, false}},   // light grey on black
      {0x0B, sixteen, {12, false, false}},  // light cyan: a colour of its own
      {0x8E, sixteen, {15, false, true}},   // blinking yellow
      {0x1F, sixteen, {32, false, false}},  // white on blue
      {0x07, eight, {8, false, false}},
      {0x0B, eight, {4, true, false}},   // light cyan is bold cyan
      {0x08, eight, {1, true, false}},   // dark grey is bold black
      {0x77, eight, {8, false, false}},  // the 64th pair is missing: grey on black
      {0x76, eight, {63, false, false}},
      {0x0C, mono, {0, true, false}},
      {0x84, mono, {0, false, true}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(styleOf(c.attribute, c.palette), c.style) << int{c.attribute};
  }
}

// styleOf numbers the pairs and coloursOfPair takes the number apart again, so the two must agree
// on the formula. Attributes stop at 127 because bit 7 is blink and has no part in the pair.
TEST(Colours, EveryPairShowsTheColoursOfItsAttributes) {
  for (ColourDepth depth : {ColourDepth::eight, ColourDepth::sixteen}) {
    const int perBackground = depth == ColourDepth::sixteen ? 16 : 8;
    // More pairs than either depth needs, so the fallback for a missing pair stays out of this
    // test.
    const Palette palette{depth, 1000};
    for (int attribute = 0; attribute < 128; ++attribute) {
      const CellStyle style = styleOf(static_cast<std::uint8_t>(attribute), palette);
      ASSERT_GE(style.pair, 1);
      ASSERT_LE(style.pair, pairCount(depth));
      const PairColours colours = coloursOfPair(style.pair, depth);
      // With eight colours the remainder folds a bright foreground onto its plain one: attribute
      // 0x0B gives 14 % 8 = 6, cyan, and the brightness is left to bold.
      EXPECT_EQ(colours.foreground, ansiColourOf(attribute & 0x0F) % perBackground) << attribute;
      EXPECT_EQ(colours.background, ansiColourOf((attribute >> 4) & 7)) << attribute;
    }
  }
}

// Each sequence starts with 0, which resets what came before, so bold or blink cannot linger from
// the previous cell. Bright foregrounds count from 90 where there are sixteen colours, so 0x09
// gives 90 + 4 = 94; with eight it is 34 with a 1 for bold. Without colours only the style numbers
// remain.
TEST(Colours, SgrSelectsTheSameColours) {
  const struct {
    std::uint8_t attribute;
    ColourDepth depth;
    std::string sgr;
  } cases[] = {
      {0x07, ColourDepth::sixteen, "\x1b[0;37;40m"},
      {0x09, ColourDepth::sixteen, "\x1b[0;94;40m"},
      {0x14, ColourDepth::sixteen, "\x1b[0;31;44m"},
      {0x8B, ColourDepth::sixteen, "\x1b[0;96;40;5m"},
      {0x09, ColourDepth::eight, "\x1b[0;34;40;1m"},
      {0x0E, ColourDepth::none, "\x1b[0;1m"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(sgrOf(c.attribute, c.depth), c.sgr) << int{c.attribute};
}

// Several inputs can mean one key: 10 and 13 both give Enter, 8 and 127 both give Backspace.
// Characters beyond ASCII go through code page 437, so U+00E9 becomes 130, while 0 and characters
// outside the page give an empty TerminalKey.
TEST(Keys, CharactersGiveTheirCodes) {
  const KeyTranslator translator;
  const struct {
    char32_t character;
    TerminalKey expected;
  } cases[] = {
      {U'a', {TerminalKey::Kind::key, characterKey('a')}},
      {U'4', {TerminalKey::Kind::key, characterKey('4')}},
      {13, {TerminalKey::Kind::key, characterKey(13)}},  // Enter
      {10, {TerminalKey::Kind::key, characterKey(13)}},  // tmux's keypad Enter
      {8, {TerminalKey::Kind::key, characterKey(8)}},    // Ctrl-H
      {127, {TerminalKey::Kind::key, characterKey(8)}},  // Backspace as most terminals send it
      {9, {TerminalKey::Kind::key, characterKey(9)}},    // Tab
      {27, {TerminalKey::Kind::key, characterKey(27)}},  // Esc
      {1, {TerminalKey::Kind::key, characterKey(1)}},    // Ctrl-A
      {3, {TerminalKey::Kind::key, characterKey(3)}},    // Ctrl-C
      {26, {TerminalKey::Kind::key, characterKey(26)}},  // Ctrl-Z
      {U'\u00E9', {TerminalKey::Kind::key, characterKey(130)}},
      {U'\u00A3', {TerminalKey::Kind::key, characterKey(156)}},
      {0, {}},
      {U'\u20AC', {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(translator.fromCharacter(c.character), c.expected)
        << static_cast<std::uint32_t>(c.character);
  }
}

// Function keys come in groups of twelve by modifier: 13 to 24 are Shift-F1 to Shift-F12, 25
// starts the Ctrl group and 49 the Alt group. Shift-Left counts as plain Left, and Alt with a
// letter gives the same scan code in either case.
TEST(Keys, KeysWithoutCharactersGiveScanCodes) {
  const KeyTranslator translator;
  const struct {
    int keyCode;
    ScanCode scanCode;
  } cases[] = {
      {KEY_UP, ScanCode::up},
      {KEY_DOWN, ScanCode::down},
      {KEY_LEFT, ScanCode::left},
      {KEY_RIGHT, ScanCode::right},
      {KEY_HOME, ScanCode::home},
      {KEY_END, ScanCode::end},
      {KEY_PPAGE, ScanCode::pageUp},
      {KEY_NPAGE, ScanCode::pageDown},
      {KEY_IC, ScanCode::insert},
      {KEY_DC, ScanCode::del},
      {KEY_F(1), ScanCode::f1},
      {KEY_F(5), ScanCode::f5},
      {KEY_F(10), ScanCode::f10},
      {KEY_F(11), ScanCode::f11},
      {KEY_F(12), ScanCode::f12},
      {KEY_BTAB, ScanCode::shiftTab},
      {KEY_F(13), ScanCode::shiftF1},
      {KEY_F(24), ScanCode::shiftF12},
      {KEY_F(25), ScanCode::ctrlF1},
      {KEY_F(49), ScanCode::altF1},
      {KEY_F(60), ScanCode::altF12},
      {KEY_SLEFT, ScanCode::left},
      {KEY_A1, ScanCode::home},
      {KEY_C3, ScanCode::pageDown},
      {kAltKeyBase + 'q', ScanCode::altQ},
      {kAltKeyBase + 'Q', ScanCode::altQ},
      {kAltKeyBase + 'a', ScanCode::altA},
      {kAltKeyBase + 'z', ScanCode::altZ},
      {kAltKeyBase + 'm', ScanCode::altM},
      {kAltKeyBase + 'p', ScanCode::altP},
      {kAltKeyBase + 'l', ScanCode::altL},
      {kAltKeyBase + '1', ScanCode::alt1},
      {kAltKeyBase + '0', ScanCode::alt0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(translator.fromKeyCode(c.keyCode),
              (TerminalKey{TerminalKey::Kind::key, scanKey(c.scanCode)}))
        << c.keyCode;
  }
}

// Break has a kind of its own instead of a key. Codes with no meaning here, Alt-[ among them, give
// an empty TerminalKey.
TEST(Keys, KeyCodesThatStandForCharactersOrBreak) {
  const KeyTranslator translator;
  EXPECT_EQ(translator.fromKeyCode(KEY_BACKSPACE),
            (TerminalKey{TerminalKey::Kind::key, characterKey(8)}));
  EXPECT_EQ(translator.fromKeyCode(KEY_ENTER),
            (TerminalKey{TerminalKey::Kind::key, characterKey(13)}));
  EXPECT_EQ(translator.fromKeyCode(KEY_BREAK).kind, TerminalKey::Kind::breakKey);
  EXPECT_EQ(translator.fromKeyCode(KEY_RESIZE), TerminalKey{});
  EXPECT_EQ(translator.fromKeyCode(KEY_MOUSE), TerminalKey{});
  EXPECT_EQ(translator.fromKeyCode(kAltKeyBase + '['), TerminalKey{});
}

TEST(Keys, RuntimeKeysGiveTheirScanCodes) {
  KeyTranslator translator;
  // Unknown until it is registered, which shows that the result further down comes from
  // addRuntimeKey and not from a built-in table.
  EXPECT_EQ(translator.fromKeyCode(600), TerminalKey{});
  translator.addRuntimeKey(600, ScanCode::ctrlLeft);
  translator.addRuntimeKey(kBoundKeyBase + 4, ScanCode::ctrlHome);
  EXPECT_EQ(translator.fromKeyCode(600),
            (TerminalKey{TerminalKey::Kind::key, scanKey(ScanCode::ctrlLeft)}));
  EXPECT_EQ(translator.fromKeyCode(kBoundKeyBase + 4),
            (TerminalKey{TerminalKey::Kind::key, scanKey(ScanCode::ctrlHome)}));
}

// Looks only for the presence of these five; their order and further entries are left open.
TEST(Keys, ModifiedKeysCoverTheCtrlNavigationKeys) {
  std::vector<ScanCode> scanCodes;
  for (const ModifiedKey& key : modifiedKeys())
    scanCodes.push_back(key.scanCode);
  for (ScanCode wanted : {ScanCode::ctrlLeft, ScanCode::ctrlRight, ScanCode::ctrlEnd,
                          ScanCode::ctrlPageDown, ScanCode::ctrlHome}) {
    EXPECT_NE(std::find(scanCodes.begin(), scanCodes.end(), wanted), scanCodes.end())
        << static_cast<int>(wanted);
  }
}

std::vector<RawInput> charactersOf(std::string_view text) {
  std::vector<RawInput> burst;
  // The false marks a character rather than a curses key code. The cast keeps bytes from 0x80 up
  // from turning negative where char is signed.
  for (char c : text)
    burst.push_back(RawInput{false, static_cast<unsigned char>(c)});
  return burst;
}

// After Esc [ everything up to the final byte counts as one sequence and gives a single empty key,
// so its digits are not taken for typing: Esc [15;6~a yields one unknown key, then a. An Esc that
// starts no such sequence stays an Esc key. The literal before the 4 is split because \x1b4 would
// be read as one hex escape.
TEST(Keys, BurstsDropUndecodedSequencesWhole) {
  const KeyTranslator translator;
  const TerminalKey esc{TerminalKey::Kind::key, characterKey(27)};
  const TerminalKey unknown{};
  auto typed = [](char c) {
    return TerminalKey{TerminalKey::Kind::key, characterKey(static_cast<std::uint8_t>(c))};
  };
  const struct {
    std::string_view input;
    std::vector<TerminalKey> keys;
  } cases[] = {
      {"\x1b", {esc}},           // Esc alone
      {"\x1b\x1b", {esc, esc}},  // Esc twice
      {"\x1b"
       "4",
       {esc, typed('4')}},                     // Esc then a key curses took apart
      {"\x1b[15;6~", {unknown}},               // Ctrl-Shift-F5
      {"\x1b[15;6~a", {unknown, typed('a')}},  // and a key after it
      {"\x1b[1;5P\x1b", {unknown, esc}},       // ends at its final byte
      {"\x1bOx"
       "b",
       {unknown, typed('b')}},  // a keypad sequence is three bytes
      {"\x1b[", {unknown}},     // cut short
      {"a\x1b[200~b", {typed('a'), unknown, typed('b')}},
  };
  for (const auto& c : cases) {
    // Leaves off the first byte, an Esc in all cases but the last. The inputs must not be empty,
    // or substr(1) would throw.
    EXPECT_EQ(translateBurst(charactersOf(c.input), translator), c.keys) << c.input.substr(1);
  }
}

// Alone, KEY_RESIZE translates to an empty key; in a burst it is left out altogether, so three
// inputs give two keys.
TEST(Keys, BurstsSkipResizeNotices) {
  const KeyTranslator translator;
  const std::vector<RawInput> burst = {{true, KEY_RESIZE}, {true, KEY_UP}, {false, 'x'}};
  const std::vector<TerminalKey> keys = {{TerminalKey::Kind::key, scanKey(ScanCode::up)},
                                         {TerminalKey::Kind::key, characterKey('x')}};
  EXPECT_EQ(translateBurst(burst, translator), keys);
}

// A colour sequence is written only where the attribute changes: the two 0x0E cells share one, and
// the 78 untouched cells after them share the next. Each row resets its colours before the
// newline, so none run on into the next line.
TEST(ShellPicture, RowsCarryGlyphsAndColourChanges) {
  ScreenImage image;
  image.at(1, 1) = Cell{1, 0x0E};
  image.at(1, 2) = Cell{'A', 0x0E};
  // Filling the last cell makes the picture run to all 25 rows.
  image.at(25, 80) = Cell{176, 0x07};
  const std::string text = shellPicture(image, ColourDepth::sixteen);
  const std::string firstRow =
      "\x1b[H\x1b[2J"  // the window cleared first
      "\x1b[0;93;40m\xE2\x98\xBA"
      "A\x1b[0;37;40m" +
      std::string(78, ' ') + "\x1b[0m\n";
  EXPECT_EQ(text.substr(0, firstRow.size()), firstRow);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
  const std::string lastRowEnd = "\xE2\x96\x91\x1b[0m\n";
  EXPECT_EQ(text.substr(text.size() - lastRowEnd.size()), lastRowEnd);
}

struct ShellRowsCase {
  const char* name;
  std::vector<std::pair<int, Cell>> cells;  // row and cell, all in column 1
  int cursorRow;
  // The larger of the last filled row and cursorRow - 1: text in row 2 with the cursor in row 10
  // prints 9 rows, text in row 5 with the cursor in row 2 prints 5.
  long rowsPrinted;
};

class ShellPictureRows : public ::testing::TestWithParam<ShellRowsCase> {};

TEST_P(ShellPictureRows, EndAtTheLastFilledRowOrAboveTheCursor) {
  ScreenImage image;
  for (const auto& [row, cell] : GetParam().cells)
    image.at(row, 1) = cell;
  image.cursorRow = GetParam().cursorRow;
  const std::string text = shellPicture(image, ColourDepth::sixteen);
  // The window is cleared even when no row follows, as in the empty case.
  EXPECT_EQ(text.substr(0, 7), "\x1b[H\x1b[2J");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), GetParam().rowsPrinted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShellPictureRows,
    ::testing::Values(
        ShellRowsCase{"empty", {}, 1, 0},
        ShellRowsCase{"farewell", {{1, Cell{'T', 0x07}}, {2, Cell{'c', 0x07}}}, 3, 2},
        ShellRowsCase{"cursorFarBelow", {{2, Cell{'x', 0x0B}}}, 10, 9},
        ShellRowsCase{"cursorInsideText", {{5, Cell{'x', 0x07}}}, 2, 5},
        // Blanks of any foreground, and the codes that show nothing, are blank.
        ShellRowsCase{
            "blankGlyphs", {{4, Cell{0, 0x0E}}, {6, Cell{0xFF, 0x8F}}, {7, Cell{' ', 0x01}}}, 1, 0},
        // A blank on a coloured background shows.
        ShellRowsCase{"colouredBlank", {{12, Cell{' ', 0x10}}}, 1, 12},
        ShellRowsCase{"bottomRow", {{25, Cell{'x', 0x07}}}, 1, 25}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brimmel
