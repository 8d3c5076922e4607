// The frames the canvas asks the page for: a picture drawn once it settles,
// the next blink phase asked for while anything on it blinks, nothing at all
// while nothing changes; also once the program stands suspended, when the
// page drops the frame timer and draws the settled frame in its place.
#include "host/browser/browser_display.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/browser/page_bridge.h"

namespace {

// What the display asked of the page, in place of its canvas and timers.
struct PageSeen {
  std::vector<double> framesAskedMs;  // each brimmel_page_frame_after's delay
  int picturesPut = 0;
};
PageSeen page;

}  // namespace

extern "C" {
void brimmel_page_frame_after(double delayMs) {
  page.framesAskedMs.push_back(delayMs);
}
void brimmel_page_put_picture(const std::uint8_t*, int, int) {
  ++page.picturesPut;
}
}

namespace brimmel {
namespace {

// The cursor's half cycle: 16 of the text mode's 70 Hz frames.
constexpr double kCursorPhaseMs = 16 * 1000.0 / 70;
// A blink change falls on a whole nanosecond, at most this after the phase.
constexpr double kNanosecondMs = 1e-6;

struct Case {
  const char* name;
  CursorShape cursor;
  std::uint8_t attribute;  // of the cell at row 1, column 1
  bool blinks;
};

class SettledFrames : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override { page = PageSeen{}; }
};

TEST_P(SettledFrames, AskForTheNextBlinkPhaseEachTimeTheProgramWaitsAgain) {
  const Case& c = GetParam();
  ScreenImage prompt;
  prompt.at(1, 1) = Cell{'?', c.attribute};
  prompt.cursorRow = 1;
  prompt.cursorColumn = 3;
  prompt.cursorShape = c.cursor;
  BrowserDisplay display;
  display.show(prompt);
  ASSERT_EQ(page.framesAskedMs.size(), 1u) << "the new picture asks for its frame";

  // The program waits: the page drops the frame timer and draws in its place.
  // The program wakes again (a tone of a tune, a key it leaves alone) and
  // waits again, the picture unchanged: each time the page drops the timer
  // the display asked for last, and draws the settled frame instead.
  for (int wait = 1; wait <= 3; ++wait) {
    page.framesAskedMs.clear();
    display.drawSettledFrame();
    EXPECT_EQ(page.picturesPut, 1) << "wait " << wait << ": only the first draws the picture";
    if (!c.blinks) {
      EXPECT_TRUE(page.framesAskedMs.empty()) << "wait " << wait << ": nothing blinks";
      continue;
    }
    ASSERT_EQ(page.framesAskedMs.size(), 1u) << "wait " << wait << ": the next blink phase";
    EXPECT_GT(page.framesAskedMs[0], 0) << "wait " << wait;
    EXPECT_LE(page.framesAskedMs[0], kCursorPhaseMs + kNanosecondMs) << "wait " << wait;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, SettledFrames,
    testing::Values(Case{"TheLineEditorsCursor", CursorShape::underline, 0x07, true},
                    Case{"ABlinkingCellTheCursorHidden", CursorShape::hidden, 0x87, true},
                    Case{"NothingBlinking", CursorShape::hidden, 0x07, false}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brimmel
