// When the terminal's frames fall due, on explicit time points: a frame
// once the picture has settled, at the latest a frame time after the first
// change not yet drawn, at once after redrawNow, and none after a draw.
#include "host/pc/frame_pacing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace brimmel {
namespace {

using std::chrono::microseconds;
using Time = FramePacing::Clock::time_point;

// Any point well after the clock's epoch, so that the times before it that
// redrawNow sets stay ordinary.
const Time kStart = Time{} + std::chrono::hours(1);

struct Event {
  enum class Kind { change, redraw, drawn };
  Kind kind;
  microseconds at;
};

Event change(int atUs) {
  return {Event::Kind::change, microseconds(atUs)};
}
Event redraw(int atUs) {
  return {Event::Kind::redraw, microseconds(atUs)};
}
Event drawn(int atUs) {
  return {Event::Kind::drawn, microseconds(atUs)};
}

// A change every millisecond from `fromUs` up to `toUs`.
std::vector<Event> changesEveryMs(int fromUs, int toUs) {
  std::vector<Event> events;
  for (int at = fromUs; at <= toUs; at += 1'000)
    events.push_back(change(at));
  return events;
}

std::vector<Event> operator+(std::vector<Event> first, const std::vector<Event>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

// As the terminal reads it: a frame is due at `now` once now reaches due().
bool dueAt(const FramePacing& pacing, Time now) {
  const std::optional<Time> due = pacing.due();
  return due && now >= *due;
}

struct PacingCase {
  std::string name;
  std::vector<Event> events;  // in time order
  // The first time, not before the last event, at which a frame is due;
  // none for no frame at all.
  std::optional<int> dueUs;
};

void PrintTo(const PacingCase& c, std::ostream* out) {
  *out << c.name;
}

// What due() says, in microseconds from kStart, for failure messages.
std::string describeDue(const FramePacing& pacing) {
  const std::optional<Time> due = pacing.due();
  if (!due) return "no frame due";
  return "due at " +
         std::to_string(std::chrono::duration_cast<microseconds>(*due - kStart).count()) + " us";
}

// kLatest, a sixtieth of a second, in whole microseconds.
constexpr int kFrameUs = 16'666;

const PacingCase kCases[] = {
    {"NothingChanged", {}, std::nullopt},
    {"OneChangeSettles", {change(0)}, 2'000},
    {"SettlesAfterTheLastChange", {change(0), change(500), change(1'200)}, 3'200},
    {"ChangesCloserThanTheSettleTimeForLessThanAFrame", changesEveryMs(0, 10'000), 12'000},
    {"ChangesEveryMsGetAFrameAFrameTimeAfterTheFirst", changesEveryMs(0, 16'000), kFrameUs},
    {"NothingDueAfterDrawn", {change(0), drawn(2'000)}, std::nullopt},
    {"DrawnDuringChangesLeavesNothingDue", changesEveryMs(0, 16'000) + std::vector{drawn(16'666)},
     std::nullopt},
    {"AChangeAfterDrawnSettlesOnItsOwn", {change(0), drawn(2'000), change(2'500)}, 4'500},
    {"TheLatestBoundCountsFromTheFirstChangeNotYetDrawn",
     changesEveryMs(0, 16'000) + std::vector{drawn(16'666)} + changesEveryMs(17'000, 33'000),
     17'000 + kFrameUs},
    {"RedrawNowIsDueAtOnce", {redraw(5'000)}, 5'000},
    {"RedrawNowDoesNotWaitForAChangeToSettle", {change(4'500), redraw(5'000)}, 5'000},
    {"AChangeAfterRedrawNowDoesNotPutTheFrameOff", {redraw(5'000), change(5'500)}, 5'500},
    {"NothingDueAfterRedrawNowIsDrawn", {redraw(5'000), drawn(5'000)}, std::nullopt},
};

class FramePacingTest : public ::testing::TestWithParam<PacingCase> {};

TEST_P(FramePacingTest, FrameFallsDueWhenExpected) {
  const PacingCase& c = GetParam();
  FramePacing pacing;
  for (const Event& event : c.events) {
    switch (event.kind) {
      case Event::Kind::change:
        pacing.changed(kStart + event.at);
        break;
      case Event::Kind::redraw:
        pacing.redrawNow(kStart + event.at);
        break;
      case Event::Kind::drawn:
        pacing.drawn();
        break;
    }
  }
  const microseconds last = c.events.empty() ? microseconds(0) : c.events.back().at;
  if (!c.dueUs) {
    EXPECT_FALSE(pacing.due().has_value()) << describeDue(pacing);
    return;
  }
  const Time due = kStart + microseconds(*c.dueUs);
  ASSERT_GE(due, kStart + last) << "the case expects a frame before its own last event";
  EXPECT_TRUE(dueAt(pacing, due)) << describeDue(pacing);
  // Not a moment sooner, where a moment sooner comes after the last event.
  if (due - microseconds(1) >= kStart + last) {
    EXPECT_FALSE(dueAt(pacing, due - microseconds(1))) << describeDue(pacing);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FramePacingTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace brimmel
