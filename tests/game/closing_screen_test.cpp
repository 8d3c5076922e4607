#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/scene_endings.h"

namespace brimmel::testing {
namespace {

// A pause of one whole note (1,200 periods) still sounding, with the music
// player back in foreground mode, as after a foreground tune.
void leaveSoundPlaying(Story& story) {
  story.game.music().playMusic("mbp1mf");
}

// The picture in which `message` stands where it says.
Picture showing(Message message) {
  return [message = std::move(message)](const ScreenImage& image) {
    return risingMessage(image) == message;
  };
}

std::vector<Message> messagesShown(const VirtualHost& host) {
  std::vector<Message> messages;
  for (const Frame& frame : host.frames()) {
    if (auto message = risingMessage(frame.image)) messages.push_back(*message);
  }
  return messages;
}

// Each message from its first row up to row 3, one row per step.
std::vector<Message> rising(const std::string& text, int firstRow, int column) {
  std::vector<Message> messages;
  for (int row = firstRow; row >= 3; --row)
    messages.push_back({text, row, column});
  return messages;
}

TEST(ClosingScreen, MessagesRiseInTurnAndPushEscRepeats) {
  Story story;
  leaveSoundPlaying(story);
  // The second time "Push Esc" starts on row 21.
  int pushEscStarts = 0;
  story.host.onShow([&](const ScreenImage& image) {
    if (risingMessage(image) != Message{"Push Esc", 21, 25}) return false;
    if (++pushEscStarts < 2) return false;
    story.host.type(kEsc);
    return true;
  });
  EXPECT_TRUE(endsTheProgram([&] { runClosingScreen(story.game); }));

  std::vector<Message> expected;
  for (const auto& part : {rising("THE END", 21, 25), rising("This is a Drovek Game", 20, 22),
                           rising("This is Freeware", 21, 25), rising("Push Esc", 21, 25)}) {
    expected.insert(expected.end(), part.begin(), part.end());
  }
  expected.push_back({"Push Esc", 21, 25});
  EXPECT_EQ(messagesShown(story.host), expected);
  // The program ends on the cleared screen.
  EXPECT_TRUE(rowsOf(story.host.lastShown()).empty());
}

TEST(ClosingScreen, FigureStandsInColumns26To31AndMessagesCoverIt) {
  Story story;
  leaveSoundPlaying(story);
  typeWhenShown(story.host, showing({"THE END", 4, 25}), kEsc);
  EXPECT_TRUE(endsTheProgram([&] { runClosingScreen(story.game); }));

  const std::vector<Frame>& frames = story.host.frames();
  ASSERT_GE(frames.size(), 17u);
  const ScreenImage& first = frames[0].image;  // "THE END" on row 21
  const std::string head = "  \xB2\xB2";
  const std::string stem = "  \xB1\xB0";
  const std::vector<std::string> figure{
      head, head, "\xB2\xB2\xB2\xB2\xB2\xB2", "\xB2 \xB1\xB0 \xB2", stem, stem, stem, stem, stem,
      stem, stem};
  for (int row = 1; row <= 11; ++row) {
    EXPECT_EQ(rowTrimmed(first, row), indented(figure[row - 1])) << "row " << row;
  }
  EXPECT_EQ(rowTrimmed(first, 21), std::string(24, ' ') + "THE END");

  // On row 5 the message covers the stem's two cells.
  const auto onRow5 = firstFrame(frames, showing({"THE END", 5, 25}));
  ASSERT_TRUE(onRow5.has_value());
  EXPECT_EQ(rowTrimmed(frames[*onRow5].image, 5), std::string(24, ' ') + "THE END");
  EXPECT_EQ(rowTrimmed(frames[*onRow5].image, 6), indented(stem));
}

TEST(ClosingScreen, ForegroundPictureStandsForThePauseBeforeIt) {
  Story story;
  typeWhenShown(story.host, showing({"THE END", 10, 25}), kEsc);
  EXPECT_TRUE(endsTheProgram([&] { runClosingScreen(story.game); }));

  // With nothing sounding, the first step's pause returns at once, so its
  // picture is never shown; each later one stands while the pause before it
  // runs out, 57 periods.
  const std::vector<Frame>& frames = story.host.frames();
  ASSERT_GE(frames.size(), 11u);
  EXPECT_EQ(frames[0].at, 0);
  EXPECT_EQ(risingMessage(frames[0].image), (Message{"THE END", 20, 25}));
  for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
    EXPECT_EQ(periodsStood(frames, i), 57) << "picture " << i;
  }
}

TEST(ClosingScreen, ForegroundFirstPictureStandsWhileTheEndingsSoundLasts) {
  Story story;
  leaveSoundPlaying(story);
  typeWhenShown(story.host, showing({"THE END", 19, 25}), kEsc);
  EXPECT_TRUE(endsTheProgram([&] { runClosingScreen(story.game); }));

  const std::vector<Frame>& frames = story.host.frames();
  ASSERT_EQ(frames.size(), 4u);  // rows 21, 20, 19 and the cleared screen
  EXPECT_EQ(risingMessage(frames[0].image), (Message{"THE END", 21, 25}));
  EXPECT_EQ(periodsStood(frames, 0), 1200);
  EXPECT_EQ(periodsStood(frames, 1), 57);
  EXPECT_EQ(periodsStood(frames, 2), 57);
}

TEST(ClosingScreen, BackgroundFirst38StepsDoNotWaitAfterAnEmptyQueue) {
  Story story;
  story.game.music().playMusic("mb");
  typeWhenShown(story.host, showing({"This is Freeware", 15, 25}), kEsc);
  EXPECT_TRUE(endsTheProgram([&] { runClosingScreen(story.game); }));

  // Steps 1 to 38 queue their pauses and go on; the first picture shown is
  // the 39th step's, still at the start, waiting for room in the queue.
  const std::vector<Frame>& frames = story.host.frames();
  ASSERT_GE(frames.size(), 4u);
  EXPECT_EQ(frames[0].at, 0);
  EXPECT_EQ(risingMessage(frames[0].image), (Message{"This is Freeware", 20, 25}));
  // One period until the player takes the first pause out, then one pause
  // each.
  EXPECT_EQ(periodsStood(frames, 0), 1);
  EXPECT_EQ(periodsStood(frames, 1), 57);
  EXPECT_EQ(periodsStood(frames, 2), 57);
  EXPECT_EQ(story.game.music().settings().mode, MusicMode::Background);
}

struct PendingKeysCase {
  const char* name;
  std::string keys;
  int stepsShown;  // the step that reads the Esc is the last
};

class ClosingScreenPendingKeys : public ::testing::TestWithParam<PendingKeysCase> {};

TEST_P(ClosingScreenPendingKeys, EachStepUsesUpOneKeyAndEscEndsAfterTheClear) {
  Story story;
  leaveSoundPlaying(story);
  story.host.type(GetParam().keys);
  EXPECT_TRUE(endsTheProgram([&] { runClosingScreen(story.game); }));

  const std::vector<Frame>& frames = story.host.frames();
  const auto steps = static_cast<std::size_t>(GetParam().stepsShown);
  ASSERT_EQ(frames.size(), steps + 1);
  EXPECT_EQ(risingMessage(frames[steps - 1].image),
            (Message{"THE END", 22 - GetParam().stepsShown, 25}));
  EXPECT_TRUE(rowsOf(frames[steps].image).empty());
  // The first step waits for the whole note, each later one for a pause.
  EXPECT_EQ(story.host.periodsSince(0), 1200 + 57 * (GetParam().stepsShown - 1));
  EXPECT_EQ(story.game.keyboard().pollKey(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, ClosingScreenPendingKeys,
                         ::testing::Values(PendingKeysCase{"escAlone", kEsc, 1},
                                           PendingKeysCase{"behindOneKey", "x" + kEsc, 2},
                                           PendingKeysCase{"behindTwoKeys", "a6" + kEsc, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brimmel::testing
