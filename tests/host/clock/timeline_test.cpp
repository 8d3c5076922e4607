/*
 * Checks, on made-up source times, how a timeline turns a source's readings into its own time and
 * its own deadlines back into source times. Each case starts a timeline at an origin, applies its
 * stops and restarts in order, and then asks both questions and whether it stands still.
 */
#include "host/clock/timeline.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace brimmel {
namespace {

// What happens to the timeline, at a time of the fake source.
struct Event {
  enum class Kind { standStill, goOn } kind;
  std::int64_t source;
};
constexpr Event stop(std::int64_t source) {
  return {Event::Kind::standStill, source};
}
constexpr Event goOn(std::int64_t source) {
  return {Event::Kind::goOn, source};
}

struct TimelineCase {
  std::string name;
  std::int64_t origin;
  std::vector<Event> events;
  // Afterwards: the timeline's time when the source reads `readAt`, and the
  // source's time at which it reaches `deadline`.
  std::int64_t readAt;
  Nanos expectedTime;
  Nanos deadline;
  // Empty exactly when the events leave the timeline standing still, as the test also derives the
  // expected standingStill() from it.
  std::optional<std::int64_t> expectedSourceTime;
};

class TimelineCases : public ::testing::TestWithParam<TimelineCase> {};

TEST_P(TimelineCases, TellsTimeAndDeadlines) {
  const TimelineCase& c = GetParam();
  Timeline timeline(c.origin);
  for (const Event& event : c.events) {
    if (event.kind == Event::Kind::standStill) {
      timeline.standStill(event.source);
    } else {
      timeline.goOn(event.source);
    }
  }
  EXPECT_EQ(timeline.at(c.readAt), c.expectedTime);
  EXPECT_EQ(timeline.sourceTimeAt(c.deadline), c.expectedSourceTime);
  EXPECT_EQ(timeline.standingStill(), !c.expectedSourceTime.has_value());
}

// Time stood still is cut out of the result. In StandstillsAddUp the gaps 100 to 200 and 500 to
// 900 remove 500, so source 1'000 reads 500, and deadline 500 maps back to 1'000. In
// ASecondStopKeepsTheFirst the gap counts from 100, not 400, so source 600 still reads 100. In the
// last case, origin 1'000 plus the deadline would pass kNoDeadline by 990, and the answer is held
// at kNoDeadline.
INSTANTIATE_TEST_SUITE_P(
    Timeline, TimelineCases,
    ::testing::Values(
        TimelineCase{"RunsFromItsOrigin", 1'000, {}, 1'500, 500, 700, 1'700},
        TimelineCase{"StandsStillWhereItStopped", 0, {stop(300)}, 900, 300, 400, std::nullopt},
        TimelineCase{"GoesOnFromWhereItStood", 0, {stop(300), goOn(800)}, 1'000, 500, 600, 1'100},
        TimelineCase{"StandstillsAddUp",
                     0,
                     {stop(100), goOn(200), stop(500), goOn(900)},
                     1'000,
                     500,
                     500,
                     1'000},
        TimelineCase{
            "ASecondStopKeepsTheFirst", 0, {stop(100), stop(400), goOn(600)}, 600, 100, 100, 600},
        TimelineCase{"GoingOnWithoutAStopChangesNothing", 0, {goOn(500)}, 600, 600, 50, 50},
        TimelineCase{"ASourceReadingBeforeTheStopCutsOutNothing",
                     0,
                     {stop(500), goOn(400)},
                     600,
                     600,
                     700,
                     700},
        TimelineCase{"StillWhileStoppedAgainAfterGoingOn",
                     10,
                     {stop(110), goOn(310), stop(410)},
                     5'000,
                     200,
                     200,
                     std::nullopt},
        TimelineCase{
            "ADeadlineTooFarOffHasNoTime", 1'000, {}, 1'000, 0, kNoDeadline - 10, kNoDeadline}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace brimmel
