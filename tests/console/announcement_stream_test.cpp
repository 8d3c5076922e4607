/*
 * Checks which printed text becomes an announcement, how lines are grouped, and when they are
 * handed over. A text screen on a fake display reports its output to the stream, which passes
 * announcements to a log that the tests compare. Time stands still unless a test moves it, so the
 * half-second limit can be probed to the millisecond. Pending lines go out by three routes here: a
 * step of the clock, an explicit flush, or the start of line input.
 */
#include "console/announcement_stream.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/text_screen.h"
#include "tests/support/announcement_log.h"
#include "tests/support/fakes.h"

namespace brimmel::testing {
namespace {

// A clock that stands wherever the test puts it.
class StandingClock final : public Clock {
 public:
  Nanos at = 0;
  // No stepper is kept or run and a wait returns at once with the time unchanged, so nothing
  // happens between two statements of a test.
  void attach(PeriodStepper&) override {}
  Nanos now() override { return at; }
  void startStepping() override {}
  void stopStepping() override {}
  void wait(std::unique_lock<std::mutex>&, Nanos) override {}
  void notify() override {}
};

constexpr Nanos kMs = 1'000'000;

// A screen on fakes that tells the stream what is printed; `later` moves
// the clock on and gives way, as a wait of the game would.
struct Rig {
  // Members are built from top to bottom, so the order matters: the screen takes the display, bell
  // and stops declared before it, and the stream and the log both take the clock.
  FakeDisplay display{ScreenImage{}};
  FakeBell bell;
  ThrowingStops stops;
  TextScreen screen{display, bell, stops};
  StandingClock clock;
  AnnouncementStream stream{clock};
  AnnouncementLog log{clock};

  // Joins the chain once all its parts exist: the screen tells the stream, the stream tells the
  // log.
  Rig() {
    screen.setObserver(&stream);
    stream.connect(log);
  }
  void line(std::string_view text) { screen.printText(text, PrintEnding::lineEnd); }
  void figure(int row, int column, std::string_view text) {
    screen.moveCursor(row, column);
    line(text);
  }
  // The clock moves first, so an announcement that falls due within the span is handed over at the
  // end of it, in one check. A test that needs an exact moment must step right up to it.
  void later(Nanos span) {
    clock.at += span;
    stream.deliverDue();
  }
  // The prompt and a line typed after it in one go, as keys pending
  // together are, then the cursor placed on the edit position.
  void typed(std::string_view shownLine) {
    screen.beginLineInput();
    screen.putChar('?');
    screen.putChar(' ');
    // Read after the prompt is out, so the cursor returns to the row that holds it. Column 3 is
    // the first cell behind "? " when the prompt began in column 1.
    const int row = screen.cursorRow();
    for (char c : shownLine)
      screen.putChar(static_cast<std::uint8_t>(c));
    screen.moveCursor(row, 3);
    screen.newLine();
    screen.endLineInput(shownLine);
  }
  // Written glyph by glyph, so that a row too short for it does not move
  // it to the next row first.
  void runOn(std::string_view text) {
    for (char c : text)
      screen.putChar(static_cast<std::uint8_t>(c));
    screen.newLine();
  }
};

struct RuleCase {
  const char* name;
  std::function<void(Rig&)> print;
  // Leaves out "Hello there", which the test body prints before every case and adds to the
  // expected list itself.
  std::vector<std::vector<std::string>> heard;  // the lines of each announcement
};

class AnnouncementRules : public ::testing::TestWithParam<RuleCase> {};

// Prints one line of words, runs the case, then flushes, so a case need not wait for its last
// announcement. Only the lines are compared; the ending flag has its own test below.
TEST_P(AnnouncementRules, GiveTheseAnnouncements) {
  Rig rig;
  rig.line("Hello there");  // the run's first words: no opening sentence
  GetParam().print(rig);
  rig.stream.deliverNow();
  std::vector<std::vector<std::string>> heard;
  for (const Announcement& announcement : rig.log.announcements())
    heard.push_back(announcement.lines);
  std::vector<std::vector<std::string>> expected{{"Hello there"}};
  expected.insert(expected.end(), GetParam().heard.begin(), GetParam().heard.end());
  EXPECT_EQ(heard, expected);
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnnouncementRules,
    ::testing::Values(RuleCase{"linesWithinHalfASecondAreOne",
                               [](Rig& r) {
                                 // Takes the clock past the limit so that "Hello there" goes out
                                 // alone. Without this step the case's first lines would fall
                                 // within the same half second.
                                 r.later(kMs * 600);
                                 r.line("one line");
                                 // One millisecond short of the limit, so the second line still
                                 // joins the first.
                                 r.later(kMs * 499);
                                 r.line("two lines");
                               },
                               {{"one line", "two lines"}}},
                      RuleCase{"halfASecondAfterTheFirstBeginsAnother",
                               [](Rig& r) {
                                 r.later(kMs * 600);
                                 r.line("one line");
                                 r.later(kMs * 300);
                                 r.line("two lines");
                                 // 300 + 200 makes 500 ms since "one line", though only 200 since
                                 // "two lines": the count runs from the first line and later ones
                                 // do not extend it.
                                 r.later(kMs * 200);
                                 r.line("three lines");
                               },
                               {{"one line", "two lines"}, {"three lines"}}},
                      RuleCase{"noTwoLettersSideBySideIsNoWord",
                               [](Rig& r) {
                                 r.later(kMs * 600);
                                 r.line(" R  G");
                                 r.line(")0(");
                                 r.line("\xB2\xB2 \xB1\xB0");
                                 r.line("10            10");
                                 // The only one of these six lines that is expected to be heard.
                                 // Its letters stand apart too, but there are three of them, where
                                 // " R  G" and "x \x02 y" have two.
                                 r.line("D. A & C");
                                 r.line("x \x02 y");
                               },
                               {{"D. A & C"}}},
                      RuleCase{"theSameLineAgainIsNotToldAgain",
                               [](Rig& r) {
                                 r.later(kMs * 600);
                                 r.screen.clearScreen();
                                 r.figure(3, 26, "\xB2\xB2");
                                 r.figure(21, 25, "THE END");
                                 r.later(kMs * 600);
                                 r.screen.clearScreen();
                                 r.figure(3, 26, "\xB2\xB2");
                                 // On row 20 now instead of 21, and after a clear: neither the new
                                 // place nor the empty screen makes the same words count as new.
                                 r.figure(20, 25, "THE END");
                                 r.later(kMs * 600);
                                 r.figure(19, 25, "Push Esc");
                               },
                               {{"THE END"}, {"Push Esc"}}},
                      RuleCase{"aLineThatGoesOnReplacesTheOneBefore",
                               [](Rig& r) {
                                 r.later(kMs * 600);
                                 r.line("WHO");
                                 r.line("WHO DARES");
                                 r.line("WHO DARES STEAL");
                                 // Begins with "WHO" but does not continue "WHO DARES STEAL", the
                                 // line now pending, so it stays a line of its own.
                                 r.line("WHOLE");
                               },
                               {{"WHO DARES STEAL", "WHOLE"}}},
                      RuleCase{"aLineThatGoesOnFromOneHeardTellsOnlyTheRest",
                               [](Rig& r) {
                                 r.later(kMs * 600);
                                 r.line("WHO");
                                 r.later(kMs * 600);
                                 // "WHO" has already gone out and cannot be replaced, so only
                                 // "DARES" is left to tell; the next line then turns that into
                                 // "DARES STEAL".
                                 r.line("WHO DARES");
                                 r.line("WHO DARES STEAL");
                               },
                               {{"WHO"}, {"DARES STEAL"}}},
                      RuleCase{"aRowThatRunsOnIsOneLine",
                               [](Rig& r) {
                                 r.later(kMs * 600);
                                 // Columns 75 to 80 hold "all th" and the rest lands on row 6, yet
                                 // one unbroken line is expected.
                                 r.screen.moveCursor(5, 75);
                                 r.runOn("all the way round");
                               },
                               {{"all the way round"}}},
                      RuleCase{"aCursorMoveEndsTheLine",
                               [](Rig& r) {
                                 r.later(kMs * 600);
                                 r.screen.printText("left", PrintEnding::none);
                                 // No line end was printed, so the move alone must keep "left" and
                                 // "right" from becoming one line.
                                 r.screen.moveCursor(9, 40);
                                 r.line("right");
                               },
                               {{"left", "right"}}},
                      RuleCase{"typingIsNotToldButTheAnswerIs",
                               [](Rig& r) {
                                 r.later(kMs * 600);
                                 r.line("would you?   (Y/N)");
                                 // The start of input sends the question out by itself. The prompt
                                 // and echoed keys are not heard; the finished line is, without
                                 // its outer blanks, and shares an announcement with the next line
                                 // because the clock has not moved.
                                 r.typed("  yes  ");
                                 r.line("Redo from start");
                               },
                               {{"would you?   (Y/N)"}, {"yes", "Redo from start"}}},
                      RuleCase{"wordsClearedForFiguresOnlyAreANewScreen",
                               [](Rig& r) {
                                 r.later(kMs * 600);
                                 // Wipes the words of "Hello there". With only a figure drawn in
                                 // the half second that follows, the stock sentence stands in for
                                 // the missing words.
                                 r.screen.clearScreen();
                                 r.figure(20, 10, "\x02");
                                 r.later(kMs * 600);
                                 // Figures on a screen of figures say nothing more.
                                 r.screen.clearScreen();
                                 r.figure(20, 11, "\x02");
                               },
                               {{"A new screen."}}},
                      RuleCase{"wordsThatFollowTakeTheNewScreenBack",
                               [](Rig& r) {
                                 r.later(kMs * 600);
                                 r.screen.clearScreen();
                                 r.figure(1, 26, "\xB2\xB2");
                                 // Printed before the clock moves again, so the words arrive while
                                 // the stock sentence is still pending and take its place.
                                 r.figure(21, 25, "Game Over");
                               },
                               {{"Game Over"}}},
                      RuleCase{"aLineStillBeingWrittenIsToldWhenTheGameWaits",
                               [](Rig& r) {
                                 r.later(kMs * 600);
                                 r.screen.printText("Hit any key", PrintEnding::none);
                                 // The line is still open here. After the second step 510 ms have
                                 // passed since it was printed and 500 since this first wait.
                                 r.later(kMs * 10);
                                 r.later(kMs * 500);
                               },
                               {{"Hit any key"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnnouncementStream, PatternsBeforeAnyWordsGiveTheOpeningSentenceOnce) {
  Rig rig;
  // Three cycles take 1,200 ms, more than two full limits, yet the opening sentence is expected a
  // single time.
  for (int cycle = 0; cycle < 3; ++cycle) {
    rig.line("D");
    rig.line(" R  G");
    rig.later(kMs * 400);
  }
  rig.screen.clearScreen();
  rig.line("The Saga Of Brimmel");
  rig.stream.deliverNow();
  EXPECT_EQ(rig.log.announcements(),
            (std::vector<Announcement>{{{"The logo is playing. Press a key."}, false},
                                       {{"The Saga Of Brimmel"}, false}}));
}

TEST(AnnouncementStream, DeliversHalfASecondAfterTheFirstLineAndSaysWhenItWill) {
  Rig rig;
  rig.line("Hello there");
  // Asking before anything is due hands nothing over and returns the time of the next delivery.
  EXPECT_EQ(rig.stream.deliverDue(), 500 * kMs);
  rig.later(kMs * 499);
  EXPECT_TRUE(rig.log.heard().empty());
  rig.later(kMs * 1);
  ASSERT_EQ(rig.log.heard().size(), 1u);
  EXPECT_EQ(rig.log.heard()[0].at, 500 * kMs);
  // Nothing is pending after the delivery, so there is no time to wake up for.
  EXPECT_EQ(rig.stream.deliverDue(), kNoDeadline);
}

TEST(AnnouncementStream, TheQuestionIsToldBeforeThePlayerTypes) {
  Rig rig;
  rig.line("would you?   (Y/N)");
  // No clock step and no flush: starting the input must itself send the question, or the player
  // would be typing before hearing it.
  rig.screen.beginLineInput();
  EXPECT_EQ(rig.log.announcements(), (std::vector<Announcement>{{{"would you?   (Y/N)"}, false}}));
}

TEST(AnnouncementStream, TheClosingScreensWordsAreAnEnding) {
  Rig rig;
  rig.line("Hello there");
  rig.later(kMs * 600);
  rig.screen.clearScreen();
  rig.figure(21, 25, "THE END");
  rig.stream.deliverNow();
  // The flag is false for ordinary words and true for the closing screen's.
  EXPECT_EQ(rig.log.announcements(),
            (std::vector<Announcement>{{{"Hello there"}, false}, {{"THE END"}, true}}));
}

}  // namespace
}  // namespace brimmel::testing
