// The pending-key queue, waitForKey, readLine and the stops, on the virtual
// host.
#include <gtest/gtest.h>

#include "tests/support/virtual_console.h"

namespace brimmel {
namespace {

using testing::rowText;
using testing::rowTrimmed;
using testing::VirtualConsole;

constexpr Nanos kMs = 1'000'000;

class KeyboardTest : public ::testing::Test {
 protected:
  Keyboard& keyboard() { return vc.console.keyboard(); }
  TextScreen& screen() { return vc.console.screen(); }
  // The row the edit is on after Enter.
  std::string row(int r) { return rowTrimmed(vc.screen(), r); }

  VirtualConsole vc;
};

TEST_F(KeyboardTest, PollKeyGivesPendingKeysOldestFirst) {
  EXPECT_EQ(keyboard().pollKey(), "");
  vc.host.type("4\x1b");
  vc.host.press(scanKey(ScanCode::up));
  keyboard().waitForPendingKey();
  EXPECT_EQ(keyboard().pollKey(), "4");
  EXPECT_EQ(keyboard().pollKey(), "\x1b");
  EXPECT_EQ(keyboard().pollKey(), std::string({'\0', '\x48'}));
  EXPECT_EQ(keyboard().pollKey(), "");
}

// Keys beyond 1,024 pending are dropped, but each still counts as a press.
TEST_F(KeyboardTest, KeysBeyondAFullQueueAreDroppedButStillPressed) {
  const auto codeOf = [](int i) { return static_cast<std::uint8_t>('A' + i % 26); };
  for (int i = 0; i < Keyboard::kQueueCapacity + 6; ++i)
    keyboard().keyPressed(characterKey(codeOf(i)));
  vc.host.typeAt(5 * kMs, "!");
  keyboard().waitForKey();
  EXPECT_EQ(vc.host.now(), 5 * kMs);
  for (int i = 0; i < Keyboard::kQueueCapacity; ++i)
    ASSERT_EQ(keyboard().pollKey(), std::string(1, static_cast<char>(codeOf(i)))) << i;
  EXPECT_EQ(keyboard().pollKey(), "");
}

TEST_F(KeyboardTest, WaitForKeyNeedsAPressAfterItBegins) {
  vc.host.typeAt(0, "a");
  vc.host.typeAt(10 * kMs, "b");
  keyboard().waitForPendingKey();  // "a" is pending before the wait begins
  keyboard().waitForKey();
  EXPECT_EQ(vc.host.now(), 10 * kMs);
  EXPECT_EQ(keyboard().pollKey(), "a");
  EXPECT_EQ(keyboard().pollKey(), "b");
}

TEST_F(KeyboardTest, WaitForKeyEndedByShiftLeavesNothingPending) {
  vc.host.keyDownOnlyAt(5 * kMs);
  keyboard().waitForKey();
  EXPECT_EQ(vc.host.now(), 5 * kMs);
  EXPECT_EQ(keyboard().pollKey(), "");
}

TEST_F(KeyboardTest, WaitForKeyWithNothingToComeStalls) {
  EXPECT_THROW(keyboard().waitForKey(), SimulationStalled);
}

TEST_F(KeyboardTest, KeysTypedBeforeReadLineAreItsInput) {
  vc.host.type("x\rrest");
  keyboard().waitForPendingKey();
  EXPECT_EQ(keyboard().pollKey(), "x");
  EXPECT_EQ(keyboard().readLine(), "");  // the Enter behind "x"
  EXPECT_EQ(keyboard().pollKey(), "r");
}

struct ReadLineCase {
  const char* name;
  const char* typed;
  const char* answer;
};

class ReadLineAnswers : public KeyboardTest, public ::testing::WithParamInterface<ReadLineCase> {};

TEST_P(ReadLineAnswers, ReturnTheAnswer) {
  vc.host.type(GetParam().typed);
  EXPECT_EQ(keyboard().readLine(), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(Typed, ReadLineAnswers,
                         ::testing::Values(ReadLineCase{"Letter", "d\r", "d"},
                                           ReadLineCase{"BlanksAround", "   d  \r", "d"},
                                           ReadLineCase{"OnlyEnter", "\r", ""},
                                           ReadLineCase{"QuotedWithComma", "\"Y, N\"\r", "Y, N"},
                                           ReadLineCase{"CommaAsksAgain", "Y,N\rn\r", "n"},
                                           ReadLineCase{"EditedBeforeEnter",
                                                        "abd\x08"
                                                        "c\r",
                                                        "abc"},
                                           ReadLineCase{"EscStartsOver", "wrong\x1bright\r",
                                                        "right"},
                                           ReadLineCase{"CaseKept", "YeS\r", "YeS"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardTest, ReadLineShowsPromptAndAnswerThenEndsTheLine) {
  screen().moveCursor(15, 1);
  vc.host.type("  d \r");
  keyboard().readLine();
  EXPECT_EQ(row(15), "?   d");
  EXPECT_EQ(screen().cursorRow(), 16);
  EXPECT_EQ(screen().cursorColumn(), 1);
  EXPECT_EQ(vc.screen().cursorShape, CursorShape::hidden);
}

TEST_F(KeyboardTest, RedoFromStartLeavesTheRejectedLineAbove) {
  screen().moveCursor(16, 1);
  screen().printText("keep", PrintEnding::none);
  screen().moveCursor(15, 1);
  vc.host.type("Y,N\rN\r");
  EXPECT_EQ(keyboard().readLine(), "N");
  EXPECT_EQ(row(15), "? Y,N");
  EXPECT_EQ(row(16), "keep");
  EXPECT_EQ(row(17), "Redo from start");
  EXPECT_EQ(row(18), "? N");
  EXPECT_EQ(screen().cursorRow(), 19);
}

TEST_F(KeyboardTest, EditsAreEchoedAndFreedCellsBlanked) {
  screen().moveCursor(3, 1);
  vc.host.type("abcdef");
  vc.host.press(scanKey(ScanCode::home));
  vc.host.press(scanKey(ScanCode::right));
  vc.host.press(scanKey(ScanCode::ctrlEnd));
  vc.host.type("\r");
  EXPECT_EQ(keyboard().readLine(), "a");
  EXPECT_EQ(row(3), "? a");
}

TEST_F(KeyboardTest, RightArrowAtEndTypesASpace) {
  vc.host.type("ab");
  vc.host.press(scanKey(ScanCode::right));
  vc.host.type("\"\r");
  // The space is part of the line: a quote after it opens a quoted answer.
  EXPECT_EQ(keyboard().readLine(), "ab \"");
}

TEST_F(KeyboardTest, LineStopsAt255WithBeeps) {
  vc.host.type(std::string(300, 'x') + "\r");
  EXPECT_EQ(keyboard().readLine(), std::string(255, 'x'));
  EXPECT_EQ(vc.host.bellRings().size(), 45u);
}

TEST_F(KeyboardTest, LongLineWrapsAndScrollsTheEcho) {
  screen().moveCursor(24, 1);
  const std::string text = std::string(78, 'a') + std::string(10, 'b');
  vc.host.type(text + "\r");
  EXPECT_EQ(keyboard().readLine(), text);
  // The second row of the line scrolled the print area once, and the line
  // end after it, on row 24, once more.
  EXPECT_EQ(row(22), "? " + std::string(78, 'a'));
  EXPECT_EQ(row(23), std::string(10, 'b'));
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(screen().cursorRow(), 24);
}

// A line of 90 characters from row 5 fills row 5 and twelve cells of row 6.
// Enter ends it from the row the cursor stands on, even when that is not
// the line's last row.
struct WrappedEnterCase {
  const char* name;
  KeyPress beforeEnter;
  int rowAfter;
};

class WrappedLineEnter : public KeyboardTest,
                         public ::testing::WithParamInterface<WrappedEnterCase> {};

TEST_P(WrappedLineEnter, EndsTheLineFromTheCursorsRow) {
  screen().moveCursor(5, 1);
  vc.host.type(std::string(90, 'x'));
  vc.host.press(GetParam().beforeEnter);
  vc.host.type("\r");
  EXPECT_EQ(keyboard().readLine(), std::string(90, 'x'));
  EXPECT_EQ(row(5), "? " + std::string(78, 'x'));
  EXPECT_EQ(row(6), std::string(12, 'x'));
  EXPECT_EQ(screen().cursorRow(), GetParam().rowAfter);
  EXPECT_EQ(screen().cursorColumn(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cursor, WrappedLineEnter,
    ::testing::Values(WrappedEnterCase{"OnTheFirstRow", scanKey(ScanCode::home), 6},
                      WrappedEnterCase{"OnTheLastRow", scanKey(ScanCode::end), 7}),
    [](const auto& info) { return std::string(info.param.name); });

// Row 25 never scrolls: a line begun there keeps its first part on row 25
// and continues in the print area, which its first wrap scrolled once.
TEST_F(KeyboardTest, LineOnRow25KeepsItsStartThereThroughEdits) {
  screen().moveCursor(23, 1);
  screen().printText("above", PrintEnding::none);
  screen().moveCursor(25, 1);
  const std::string text = std::string(78, 'a') + std::string(12, 'b');
  vc.host.type(text);
  vc.host.press(scanKey(ScanCode::home));
  vc.host.type("X\r");
  EXPECT_EQ(keyboard().readLine(), "X" + text.substr(1));
  EXPECT_EQ(row(25), "? X" + std::string(77, 'a'));
  // The wrap and then the line end from row 25, where the cursor stood on
  // "X", each scrolled the print area once.
  EXPECT_EQ(row(21), "above");
  EXPECT_EQ(row(22), "");
  EXPECT_EQ(row(23), std::string(12, 'b'));
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(screen().cursorRow(), 24);
  EXPECT_EQ(screen().cursorColumn(), 1);
}

// A prompt that ends in column 80 of row 25 leaves the cursor past the end:
// the line's first character scrolls and the whole line lies on row 24.
TEST_F(KeyboardTest, PromptEndingRow25PutsTheLineOnRow24) {
  screen().moveCursor(25, 79);
  vc.host.type("ab");
  vc.host.press(scanKey(ScanCode::home));
  vc.host.type("X\r");
  EXPECT_EQ(keyboard().readLine(), "Xb");
  EXPECT_EQ(rowText(vc.screen(), 25).substr(78), "? ");
  EXPECT_EQ(row(23), "Xb");
  EXPECT_EQ(row(24), "");
}

TEST_F(KeyboardTest, CursorShapeFollowsInsertMode) {
  std::vector<CursorShape> shapes;
  vc.host.onShow([&](const ScreenImage& image) {
    shapes.push_back(image.cursorShape);
    return false;
  });
  vc.host.typeAt(1 * kMs, "a");
  vc.host.pressAt(2 * kMs, scanKey(ScanCode::insert));
  vc.host.typeAt(3 * kMs, "\r");
  keyboard().readLine();
  ASSERT_GE(shapes.size(), 3u);
  EXPECT_EQ(shapes[0], CursorShape::underline);
  EXPECT_EQ(shapes[1], CursorShape::underline);
  EXPECT_EQ(shapes[2], CursorShape::halfBlock);
}

TEST_F(KeyboardTest, CtrlCInReadLineIsTheBreakStop) {
  screen().moveCursor(5, 1);
  vc.host.type("abc");
  vc.host.press(scanKey(ScanCode::home));  // the cursor back at the start
  vc.host.type("\x03zz");                  // keys behind Ctrl-C are thrown away
  vc.host.typeAt(2'000 * kMs, "q");
  try {
    keyboard().readLine();
    FAIL() << "readLine returned";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.status, 0);
  }
  EXPECT_EQ(row(5), "? abc*Break*");
  EXPECT_EQ(row(6), "Hit any key to return to system");
  EXPECT_EQ(vc.host.now(), 2'000 * kMs);
}

TEST_F(KeyboardTest, CtrlBreakDuringReadLineIsTheBreakStop) {
  vc.host.type("ab");
  vc.host.breakAt(3 * kMs);
  vc.host.typeAt(1'000 * kMs, "q");
  EXPECT_THROW(keyboard().readLine(), ProgramEnded);
  EXPECT_EQ(row(1), "? ab*Break*");
  EXPECT_EQ(row(2), "Hit any key to return to system");
}

TEST_F(KeyboardTest, CtrlBreakDoesNotEnterTheQueue) {
  vc.host.breakAt(0);
  keyboard().waitForKey();
  EXPECT_EQ(keyboard().pollKey(), "");
}

TEST_F(KeyboardTest, ErrorStopShowsTheMessageAndWaitsForAKey) {
  screen().moveCursor(3, 1);
  screen().printText("before", PrintEnding::none);
  vc.host.typeAt(0, "k");  // typed before the stop: thrown away
  vc.host.typeAt(5'000 * kMs, "\r");
  try {
    screen().moveCursor(0, 5);
    FAIL() << "moveCursor returned";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.status, 0);
  }
  EXPECT_EQ(row(3), "before");
  EXPECT_EQ(row(4).rfind("Illegal function call", 0), 0u);
  EXPECT_EQ(row(5), "");
  EXPECT_EQ(row(6), "Hit any key to return to system");
  EXPECT_EQ(screen().cursorRow(), 7);
  EXPECT_EQ(vc.host.now(), 5'000 * kMs);
}

TEST_F(KeyboardTest, EndProgramStopsTheSoundAndKeepsThePicture) {
  vc.console.music().playMusic("mbcdefgab");
  screen().printText("last words", PrintEnding::none);
  const Nanos before = vc.host.now();
  EXPECT_THROW(keyboard().endProgram(), ProgramEnded);
  ASSERT_FALSE(vc.host.tones().empty());
  EXPECT_EQ(vc.host.tones().back(), (ToneChange{before, 0}));
  EXPECT_FALSE(vc.console.noteQueue().running());
  EXPECT_EQ(rowTrimmed(vc.host.lastShown(), 1), "last words");
}

TEST_F(KeyboardTest, StopRequestIsActedOnByTheNextMusicString) {
  vc.host.breakAt(0);
  keyboard().waitForKey();
  EXPECT_EQ(keyboard().pollKey(), "");  // a poll loop does not act on it
  vc.host.typeAt(1'000 * kMs, "q");
  EXPECT_THROW(vc.console.music().playMusic("p21"), ProgramEnded);
  EXPECT_EQ(row(1), "*Break*");
}

}  // namespace
}  // namespace brimmel
