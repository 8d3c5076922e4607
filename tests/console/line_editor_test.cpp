/*
 * Checks the line editor by itself, with no screen, keyboard or clock: keys go into a new editor
 * and the tests read back its text, cursor position, insert flag, result or reported change. Table
 * cases cover single keys and short sequences, and separate tests cover the limit of 255
 * characters. The last table checks how a finished line is turned into an answer or rejected.
 */
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimmel {
namespace {

// Many of these keys have a control code that the tables below expect to act alike: 29 for Left,
// 28 for Right, 11 for Home, 14 for End, 2 and 6 for Ctrl-Left and Ctrl-Right, 5 for Ctrl-End, 18
// for Ins and 21 for Esc. A change to one of a pair should be made to both.
constexpr KeyPress kLeft = scanKey(ScanCode::left), kRight = scanKey(ScanCode::right),
                   kHome = scanKey(ScanCode::home), kEnd = scanKey(ScanCode::end),
                   kIns = scanKey(ScanCode::insert), kDel = scanKey(ScanCode::del),
                   kCtrlLeft = scanKey(ScanCode::ctrlLeft),
                   kCtrlRight = scanKey(ScanCode::ctrlRight), kCtrlEnd = scanKey(ScanCode::ctrlEnd),
                   kUp = scanKey(ScanCode::up), kF1 = scanKey(ScanCode::f1),
                   kF12 = scanKey(ScanCode::f12), kAltX = scanKey(ScanCode::altX);
constexpr KeyPress kBackspace = characterKey(8), kEsc = characterKey(27), kTab = characterKey(9);

// Feeds each key as line input does: typed keys go in one by one.
void feed(LineEditor& editor, const std::vector<KeyPress>& keys) {
  for (KeyPress key : keys) {
    // The editor itself decides which keys are text, so some control codes go in as characters
    // here. Results are dropped: a key that beeps does not stop the ones behind it.
    if (LineEditor::isTyped(key)) {
      editor.type(std::string(1, static_cast<char>(key.code)));
    } else {
      editor.apply(key);
    }
  }
}

std::vector<KeyPress> typed(std::string_view text) {
  std::vector<KeyPress> keys;
  // The cast keeps codes above 127 positive where char is signed.
  for (char c : text)
    keys.push_back(characterKey(static_cast<std::uint8_t>(c)));
  return keys;
}

// Lets a case read as a sequence, such as typed("abc") + std::vector{kHome} + typed("X"). The left
// side is taken by value, so it can be extended and returned without touching the caller's keys.
std::vector<KeyPress> operator+(std::vector<KeyPress> a, const std::vector<KeyPress>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct EditCase {
  const char* name;
  std::vector<KeyPress> keys;
  std::string text;
  // Counted from 0 and equal to the text's length when the cursor is behind the last character: 3
  // for "abc" just typed.
  std::size_t position;
};

class LineEditing : public ::testing::TestWithParam<EditCase> {};

// Only the final state is compared, so a case must end where a wrong step would show. Each one
// starts with an empty line in overwrite mode.
TEST_P(LineEditing, LeavesLineAndPosition) {
  LineEditor editor;
  feed(editor, GetParam().keys);
  EXPECT_EQ(editor.text(), GetParam().text);
  EXPECT_EQ(editor.position(), GetParam().position);
}

// Some traces: in "LeftLeavesInsert" the arrows go to 1 and back to 0 and end insert mode, so "X"
// replaces "a" instead of pushing it along. Tab from position 3 types five spaces to reach 8, and
// from 0 it types a full eight. Ctrl-Left in "one, two" goes from 8 to 5 and then to 0, passing
// over the comma and blank. Ctrl-Right in "one two" goes from 0 to 4 and then, with no further
// word, to the end at 7.
INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditing,
    ::testing::Values(
        EditCase{"TypingAppends", typed("abc"), "abc", 3},
        EditCase{"OverwriteReplaces", typed("abc") + std::vector{kHome} + typed("X"), "Xbc", 1},
        EditCase{"InsertShiftsRight", typed("abc") + std::vector{kHome, kIns} + typed("X"), "Xabc",
                 1},
        EditCase{"LeftLeavesInsert",
                 typed("abc") + std::vector{kHome, kIns, kRight, kLeft} + typed("X"), "Xbc", 1},
        EditCase{"Code18TogglesInsert",
                 typed("ab") + std::vector{characterKey(11), characterKey(18)} + typed("Z"), "Zab",
                 1},
        EditCase{"BackspaceDeletesLeft", typed("abc") + std::vector{kLeft, kBackspace}, "ac", 1},
        EditCase{"BackspaceAtStartDeletesUnder", typed("abc") + std::vector{kHome, kBackspace},
                 "bc", 0},
        EditCase{"BackspaceOnEmptyLine", std::vector{kBackspace}, "", 0},
        EditCase{"DelDeletesUnder", typed("abc") + std::vector{kHome, kDel}, "bc", 0},
        EditCase{"DelAtEndDoesNothing", typed("abc") + std::vector{kDel}, "abc", 3},
        EditCase{"LeftStopsAtZero", typed("a") + std::vector{kLeft, kLeft, characterKey(29)}, "a",
                 0},
        EditCase{"RightAtEndTypesSpace", typed("ab") + std::vector{kRight}, "ab ", 3},
        EditCase{"Code28AtEndTypesSpace", typed("ab") + std::vector{characterKey(28)}, "ab ", 3},
        EditCase{"HomeAndEnd", typed("abc") + std::vector{kHome, kRight, kEnd}, "abc", 3},
        EditCase{"Code11GoesHome", typed("abc") + std::vector{characterKey(11)}, "abc", 0},
        EditCase{"Code14GoesToTheEnd", typed("abc") + std::vector{kHome, characterKey(14)}, "abc",
                 3},
        EditCase{"CtrlLeftToWordStart", typed("one two") + std::vector{kCtrlLeft}, "one two", 4},
        EditCase{"CtrlLeftTwice", typed("one, two") + std::vector{kCtrlLeft, characterKey(2)},
                 "one, two", 0},
        EditCase{"CtrlRightToNextWord", typed("one two") + std::vector{kHome, kCtrlRight},
                 "one two", 4},
        EditCase{"CtrlRightAtLastWordGoesToEnd",
                 typed("one two") + std::vector{kHome, characterKey(6), characterKey(6)}, "one two",
                 7},
        EditCase{"CtrlEndErasesToEnd", typed("abcdef") + std::vector{kHome, kRight, kCtrlEnd}, "a",
                 1},
        EditCase{"Code5ErasesToEnd", typed("abc") + std::vector{kLeft, characterKey(5)}, "ab", 2},
        EditCase{"EscEmptiesLine", typed("abc") + std::vector{kEsc}, "", 0},
        EditCase{"Code21EmptiesLine", typed("abc") + std::vector{characterKey(21)}, "", 0},
        EditCase{"TabToNextMultipleOfEight", typed("abc") + std::vector{kTab}, "abc     ", 8},
        EditCase{"TabAtMultipleTypesEight", std::vector{kTab}, "        ", 8},
        EditCase{"IgnoredKeysChangeNothing",
                 typed("ab") + std::vector{kF1, kF12, characterKey(10), characterKey(20)}, "ab", 2},
        EditCase{"BeepingKeysChangeNothing",
                 typed("ab") + std::vector{kUp, kAltX, characterKey(7), characterKey(30)}, "ab", 2},
        EditCase{"ControlCodesThatType", typed("\x01\x04\x0f\x1a"), "\x01\x04\x0f\x1a", 4}),
    [](const auto& info) { return std::string(info.param.name); });

// The return value tells the caller what a key asks for. Code 13 is Enter and code 3 is Ctrl-C; a
// key that beeps is told apart from one that is ignored, though neither changes the line.
TEST(LineEditor, ResultsOfKeys) {
  LineEditor editor;
  EXPECT_EQ(editor.apply(characterKey(13)), LineEditor::Result::enter);
  EXPECT_EQ(editor.apply(characterKey(3)), LineEditor::Result::breakKey);
  EXPECT_EQ(editor.apply(kUp), LineEditor::Result::beep);
  EXPECT_EQ(editor.apply(kF1), LineEditor::Result::ignored);
}

struct InsertFlagCase {
  const char* name;
  KeyPress key;
  // The state of insert mode after the key; it is on before the key in every case.
  bool insertAfter;
};

class InsertFlag : public ::testing::TestWithParam<InsertFlagCase> {};

// Each key given in the middle of a line typed in insert mode.
TEST_P(InsertFlag, IsClearedOnlyByTheKeysThatLeaveInsertMode) {
  LineEditor editor;
  editor.type("abc");
  // Left has to come before Ins because Left itself ends insert mode. The cursor is then at 2,
  // between "b" and "c", so keys that move or delete have something to act on at both sides.
  editor.apply(kLeft);
  editor.apply(kIns);
  ASSERT_TRUE(editor.insertMode());
  // Even the plain "x" goes through apply here, not type, so apply must accept characters as well.
  editor.apply(GetParam().key);
  EXPECT_EQ(editor.insertMode(), GetParam().insertAfter);
}

// Moving, erasing to the end, emptying the line, Enter and Ctrl-C end insert mode; deleting one
// character, Tab, typing, and the ignored or beeping keys listed keep it. Code 10 is the odd one:
// it leaves the text alone, as code 20 does, yet clears the flag. Ins is a toggle, so a second
// press switches it off.
INSTANTIATE_TEST_SUITE_P(
    Keys, InsertFlag,
    ::testing::Values(
        InsertFlagCase{"Enter", characterKey(13), false}, InsertFlagCase{"LeftArrow", kLeft, false},
        InsertFlagCase{"Code29", characterKey(29), false},
        InsertFlagCase{"RightArrow", kRight, false},
        InsertFlagCase{"Code28", characterKey(28), false}, InsertFlagCase{"Home", kHome, false},
        InsertFlagCase{"Code11", characterKey(11), false}, InsertFlagCase{"End", kEnd, false},
        InsertFlagCase{"Code14", characterKey(14), false},
        InsertFlagCase{"CtrlLeft", kCtrlLeft, false},
        InsertFlagCase{"Code2", characterKey(2), false},
        InsertFlagCase{"CtrlRight", kCtrlRight, false},
        InsertFlagCase{"Code6", characterKey(6), false}, InsertFlagCase{"CtrlEnd", kCtrlEnd, false},
        InsertFlagCase{"Code5", characterKey(5), false}, InsertFlagCase{"Esc", kEsc, false},
        InsertFlagCase{"Code21", characterKey(21), false},
        InsertFlagCase{"CtrlC", characterKey(3), false},
        InsertFlagCase{"Code10", characterKey(10), false},
        InsertFlagCase{"Backspace", kBackspace, true}, InsertFlagCase{"Del", kDel, true},
        InsertFlagCase{"Tab", kTab, true}, InsertFlagCase{"Typed", characterKey('x'), true},
        InsertFlagCase{"F1", kF1, true}, InsertFlagCase{"Code20", characterKey(20), true},
        InsertFlagCase{"UpArrowBeeps", kUp, true},
        InsertFlagCase{"Code7Beeps", characterKey(7), true},
        InsertFlagCase{"InsSwitchesBack", kIns, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineEditor, StopsAt255WithBeep) {
  LineEditor editor;
  EXPECT_EQ(editor.type(std::string(255, 'x')), LineEditor::Result::edited);
  EXPECT_EQ(editor.type("y"), LineEditor::Result::beep);
  // At the end of the line Right types a space and Tab types up to the next multiple of eight,
  // here one space to reach 256. Both therefore meet the same limit as a typed character.
  EXPECT_EQ(editor.apply(kRight), LineEditor::Result::beep);
  EXPECT_EQ(editor.apply(kTab), LineEditor::Result::beep);
  EXPECT_EQ(editor.text(), std::string(255, 'x'));
}

TEST(LineEditor, BatchThatWouldPass255IsRefusedWhole) {
  LineEditor editor;
  editor.type(std::string(250, 'x'));
  // 250 + 6 would make 256, so none of the six goes in, not even the five that would fit. The
  // batch of five below reaches exactly 255 and is accepted.
  EXPECT_EQ(editor.type("abcdef"), LineEditor::Result::beep);
  EXPECT_EQ(editor.text().size(), 250u);
  EXPECT_EQ(editor.type("abcde"), LineEditor::Result::edited);
  EXPECT_EQ(editor.text().size(), 255u);
}

TEST(LineEditor, OverwriteInsideFullLineStillFits) {
  LineEditor editor;
  editor.type(std::string(255, 'x'));
  editor.apply(kHome);
  // The limit applies to the resulting length, not to the number of characters typed: overwriting
  // two at the start leaves the line at 255.
  EXPECT_EQ(editor.type("ab"), LineEditor::Result::edited);
  EXPECT_EQ(editor.text().substr(0, 3), "abx");
}

TEST(LineEditor, ReportsTheChangedPart) {
  LineEditor editor;
  editor.type("abcdef");
  // Throws away the change left by typing, so that the one read below covers only the keys after
  // it.
  editor.takeChange();
  editor.apply(kHome);
  editor.apply(kRight);
  editor.apply(kCtrlEnd);
  const LineEditor::Change change = editor.takeChange();
  // Home and Right put the cursor at 1, and Ctrl-End erases from there. The old length is that of
  // the whole line before the erase, 6, not the five characters removed, so a caller can tell how
  // far the old text reached and blank the freed cells.
  EXPECT_EQ(change.from, 1u);
  EXPECT_EQ(change.oldLength, 6u);
}

struct AnswerCase {
  const char* line;
  // No value means the line is rejected and has to be asked for again. An empty string is
  // different: it is a valid answer, given by an empty or blank line.
  std::optional<std::string> answer;
};

class Answers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(Answers, AreReadFromTheLine) {
  EXPECT_EQ(readAnswer(GetParam().line), GetParam().answer);
}

// Blanks around an answer are dropped, but those inside quotes stay, so the quoted " x " keeps
// both. A comma rejects the line unless it is within quotes, even with nothing behind it. A quote
// opens a quoted answer only as the first character after the blanks: in a"b it is ordinary text.
// The closing quote may be left out, but anything other than blanks after it rejects the line.
INSTANTIATE_TEST_SUITE_P(
    Lines, Answers,
    ::testing::Values(AnswerCase{"d", "d"}, AnswerCase{"   d  ", "d"}, AnswerCase{"", ""},
                      AnswerCase{"    ", ""}, AnswerCase{"A & C", "A & C"},
                      AnswerCase{"Y,N", std::nullopt}, AnswerCase{"Y ,", std::nullopt},
                      AnswerCase{"\"a, b\"", "a, b"}, AnswerCase{"  \" x \"  ", " x "},
                      AnswerCase{"\"open", "open"}, AnswerCase{"\"a\"b", std::nullopt},
                      AnswerCase{"\"a\",b", std::nullopt}, AnswerCase{"a\"b", "a\"b"}));

}  // namespace
}  // namespace brimmel
