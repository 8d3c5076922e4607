/*
 * Plays one scripted winning game on the virtual host with a recording attached, then feeds the
 * text it kept to the replayer. The same helper runs with no text to watch, with a good recording
 * and with unreadable text, so the three tests differ only in what they pass in and which fields
 * they check.
 */
#include "host/browser/page_recording.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "replay/virtual_replay.h"
#include "tests/support/winning_game.h"

namespace brimmel::testing {
namespace {

// The winning game on the virtual host as the page keeps it, and the text
// "Save recording" would have given as the title came.
struct PageGame {
  std::string whole;
  std::string savedAtTheTitle;
  std::vector<std::string> outcomes;
};

PageGame playWinningGame(const std::optional<std::string>& watch = std::nullopt) {
  VirtualConsole vc;
  PageGame game;
  PageRecording recording(vc.console, vc.host, watch, [&game](const std::string& outcome) {
    game.outcomes.push_back(outcome);
  });
  // Scripted keys are needed only when nothing is being watched. Text that can't be read also
  // leaves watching() false, so that game is scripted too.
  if (!recording.watching()) scriptTheWinningGame(vc.host);
  vc.host.onShow([&](const ScreenImage& image) {
    if (!isTitle(image)) return false;
    game.savedAtTheTitle = recording.savedText();
    return true;
  });
  // The end of the program arrives as an exception; it is caught here so that the finished game's
  // text can still be taken.
  try {
    runGame(vc.console);
  } catch (const ProgramEnded&) {
  }
  game.whole = recording.savedText();
  return game;
}

ReplayOutcome replayed(const std::string& text) {
  auto read = readRecording(text);
  // Unreadable text fails the test and returns early, since std::get on the wrong alternative
  // would throw.
  if (auto* error = std::get_if<RecordingError>(&read)) {
    ADD_FAILURE() << error->describe("saved");
    return {};
  }
  return replayOnVirtualHost(std::get<Recording>(read));
}

TEST(PageRecording, KeepsTheGameSoThatItReplaysExactlyWholeOrSavedOnTheWay) {
  const PageGame game = playWinningGame();
  const ReplayOutcome whole = replayed(game.whole);
  EXPECT_TRUE(whole.exact) << whole.departure;
  EXPECT_EQ(whole.ending, "program");

  const ReplayOutcome early = replayed(game.savedAtTheTitle);
  EXPECT_TRUE(early.exact) << early.departure;
  EXPECT_EQ(early.ending, "saved");
  EXPECT_LT(early.timePlayed, whole.timePlayed);
  EXPECT_TRUE(game.outcomes.empty());
}

TEST(PageRecording, ReplaysAGameInPlaceOfThePlayersKeysAndSaysItReplayedExactly) {
  const PageGame played = playWinningGame();
  const PageGame watched = playWinningGame(played.whole);
  EXPECT_EQ(watched.outcomes, std::vector<std::string>{"replayed exactly"});
  // Nothing of its own is kept while a recording replays.
  EXPECT_EQ(watched.whole, "");
}

TEST(PageRecording, PlaysAndRecordsAGameOfItsOwnWhereTheLinkHoldsNoRecording) {
  const PageGame game = playWinningGame(std::string("no recording\n"));
  ASSERT_EQ(game.outcomes.size(), 1u);
  // Searching from position 0 makes this a prefix check, leaving the rest of the message free.
  EXPECT_EQ(game.outcomes[0].rfind("in this link is no recording (the link:1: ", 0), 0u)
      << game.outcomes[0];
  EXPECT_TRUE(replayed(game.whole).exact);
}

}  // namespace
}  // namespace brimmel::testing
