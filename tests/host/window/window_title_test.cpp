// The window's title: the game's name, its end, and a notice for a while.
#include "host/window/window_title.h"

#include <gtest/gtest.h>

namespace brimmel {
namespace {

using std::chrono::milliseconds;

// Time comes in only as an argument, so nothing here sleeps: the title works out its text for
// whatever moment it is asked about.
TEST(WindowTitle, ShowsANoticeForThreeSecondsThenTheTitleAgain) {
  const WindowTitle::Time start{};
  WindowTitle title;
  EXPECT_EQ(title.textAt(start), "The Saga Of Brimmel");
  // -1 stands for no change to wait for; a pending notice gives the milliseconds it has left.
  EXPECT_EQ(title.msUntilChange(start), -1);

  title.notice("saved a.png", start);
  EXPECT_EQ(title.textAt(start + milliseconds(2999)), "The Saga Of Brimmel: saved a.png");
  // The notice of `start` runs out at 3000, so at 1000 there are 3000 - 1000 = 2000 left.
  EXPECT_EQ(title.msUntilChange(start + milliseconds(1000)), 2000);
  // The program ends meanwhile: the notice stays its time.
  title.ended();
  // The end mark goes before the notice, and the notice's end is not moved by it.
  EXPECT_EQ(title.textAt(start + milliseconds(2000)), "The Saga Of Brimmel (ended): saved a.png");
  EXPECT_EQ(title.textAt(start + milliseconds(3000)), "The Saga Of Brimmel (ended)");
  EXPECT_EQ(title.msUntilChange(start + milliseconds(3000)), -1);

  // A second notice takes the first one's place, for its own three seconds.
  title.notice("saved b.png", start + milliseconds(5000));
  // The first of the two would have lasted until 8000, so the text at 8500 shows that the end
  // moved to 6000 + 3000 = 9000.
  title.notice("saved c.png", start + milliseconds(6000));
  EXPECT_EQ(title.textAt(start + milliseconds(8500)), "The Saga Of Brimmel (ended): saved c.png");
  EXPECT_EQ(title.textAt(start + milliseconds(9000)), "The Saga Of Brimmel (ended)");
}

TEST(WindowTitle, SaysWhyTimeStandsStillUntilTheEnd) {
  const WindowTitle::Time start{};
  WindowTitle title;
  title.standsStill(StillReasons::of(StillReasons::bitOf(StillReason::paused)));
  EXPECT_EQ(title.textAt(start), "The Saga Of Brimmel (paused)");
  title.notice("saved a.png", start);
  EXPECT_EQ(title.textAt(start), "The Saga Of Brimmel (paused): saved a.png");
  // Each call replaces the reasons given before, so `paused` is gone here, though the text for a
  // lost keyboard begins with the same word.
  title.standsStill(StillReasons::of(StillReasons::bitOf(StillReason::unfocused)));
  EXPECT_EQ(title.textAt(start + milliseconds(3000)), "The Saga Of Brimmel (paused: no keyboard)");
  title.standsStill(StillReasons{});
  EXPECT_EQ(title.textAt(start + milliseconds(3000)), "The Saga Of Brimmel");
  title.standsStill(StillReasons::of(StillReasons::bitOf(StillReason::hidden)));
  // The end outranks a reason still set.
  title.ended();
  EXPECT_EQ(title.textAt(start + milliseconds(3000)), "The Saga Of Brimmel (ended)");
}

}  // namespace
}  // namespace brimmel
