// The window's life: every state under every event, and what each state
// lets the game and the window do.
#include "host/window/window_life.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace brimmel::testing {
namespace {

using Life = WindowLife;
using Event = WindowEvent;

constexpr std::array kLives = {Life::playing,   Life::closedWhilePlaying, Life::ended,
                               Life::dismissed, Life::stopping,           Life::gone};
constexpr std::array kEvents = {Event::closed, Event::programEnded, Event::keyWentDown,
                                Event::stopAsked, Event::leftSdl};

std::string nameOf(Life life) {
  switch (life) {
    case Life::playing:
      return "playing";
    case Life::closedWhilePlaying:
      return "closedWhilePlaying";
    case Life::ended:
      return "ended";
    case Life::dismissed:
      return "dismissed";
    case Life::stopping:
      return "stopping";
    case Life::gone:
      return "gone";
  }
  return "?";
}

struct Move {
  Life from;
  // The life after each event, in the order of kEvents: closed,
  // programEnded, keyWentDown, stopAsked, leftSdl.
  std::array<Life, kEvents.size()> to;
};

// One row a state.
constexpr std::array<Move, kLives.size()> kMoves = {{
    {Life::playing,
     {Life::closedWhilePlaying, Life::ended, Life::playing, Life::stopping, Life::gone}},
    {Life::closedWhilePlaying,
     {Life::closedWhilePlaying, Life::dismissed, Life::closedWhilePlaying, Life::stopping,
      Life::gone}},
    {Life::ended, {Life::dismissed, Life::ended, Life::dismissed, Life::stopping, Life::gone}},
    {Life::dismissed,
     {Life::dismissed, Life::dismissed, Life::dismissed, Life::stopping, Life::gone}},
    {Life::stopping, {Life::stopping, Life::stopping, Life::stopping, Life::stopping, Life::gone}},
    {Life::gone, {Life::gone, Life::gone, Life::gone, Life::gone, Life::gone}},
}};

TEST(WindowLife, MovesAsTheTableSaysForEveryStateAndEvent) {
  for (const Move& move : kMoves) {
    for (std::size_t e = 0; e < kEvents.size(); ++e) {
      EXPECT_EQ(nameOf(after(move.from, kEvents[e])), nameOf(move.to[e]))
          << "from " << nameOf(move.from) << " on event " << e;
    }
  }
}

TEST(WindowLife, TheTableHasOneRowForEachState) {
  for (std::size_t l = 0; l < kLives.size(); ++l) {
    EXPECT_EQ(nameOf(kMoves[l].from), nameOf(kLives[l]));
  }
}

TEST(WindowLife, KeysGoToTheGameOnlyWhileItPlays) {
  EXPECT_TRUE(gameTakesKeys(Life::playing));
  EXPECT_TRUE(gameTakesKeys(Life::closedWhilePlaying));
  EXPECT_FALSE(gameTakesKeys(Life::ended));
  EXPECT_FALSE(gameTakesKeys(Life::dismissed));
  EXPECT_FALSE(gameTakesKeys(Life::stopping));
  EXPECT_FALSE(gameTakesKeys(Life::gone));
}

TEST(WindowLife, TheEndShowsFromTheProgramsEndUntilTheWindowIsGone) {
  EXPECT_FALSE(showsTheEnd(Life::playing));
  EXPECT_FALSE(showsTheEnd(Life::closedWhilePlaying));
  EXPECT_TRUE(showsTheEnd(Life::ended));
  EXPECT_TRUE(showsTheEnd(Life::dismissed));
  EXPECT_TRUE(showsTheEnd(Life::stopping));
  EXPECT_FALSE(showsTheEnd(Life::gone));
}

// The program's own ways through, step by step: the end, a key, the stop and
// the thread's leaving; and the window closed in play, whose end then waits
// for nobody.
TEST(WindowLife, TheProgramsOwnWaysGoThroughEachStateInTurn) {
  Life life = Life::playing;
  std::string path = nameOf(life);
  for (Event event : {Event::programEnded, Event::keyWentDown, Event::stopAsked, Event::leftSdl}) {
    life = after(life, event);
    path += " " + nameOf(life);
  }
  EXPECT_EQ(path, "playing ended dismissed stopping gone");
  EXPECT_EQ(nameOf(after(after(Life::playing, Event::closed), Event::programEnded)), "dismissed");
}

}  // namespace
}  // namespace brimmel::testing
