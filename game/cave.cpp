#include "game/cave.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "game/figures.h"
#include "game/game.h"

namespace brimmel {

namespace {

constexpr float kCaveRow = 20;
constexpr float kLeftCol = 1;
constexpr float kRightCol = 80;
// A bat moving right stops here; a bat from the right enters here.
constexpr float kFarBatCol = 60;
// After a kill the next bat waits in the first column.
constexpr float kBatColAfterKill = 1;
constexpr float kBats = 7;

constexpr float kNoBat = 0;
constexpr float kBatFromLeft = 1;
constexpr float kBatFromRight = 2;

constexpr float kDiceFaces = 900;
constexpr float kBatShows = 3;
constexpr float kBatStepsRight = 7;
constexpr float kBatEntersRight = 33;
constexpr float kBatStepsLeft = 13;
constexpr float kBatAlsoStepsLeft = 19;

constexpr unsigned char kDiamond = 4;

void drawBat(Game& game) {
  drawFigure(game, game.state.batRow, game.state.batCol, game.state.batGlyph);
}

// A bat coming from the left is the only one that a clear leaves in sight.
void clearKeepingSeenBat(Game& game) {
  game.screen().clearScreen();
  if (game.state.batState == kBatFromLeft) drawBat(game);
}

// The sound of a bat dying, and of the hero dying.
void batCry(Game& game) {
  for (std::int16_t frequency : {39, 54, 40})
    game.music().playTone(frequency, 1.0f);
}

void kill(Game& game) {
  batCry(game);
  game.screen().clearScreen();
  game.state.batCol = kBatColAfterKill;
  game.state.batState = kNoBat;
  game.state.batsLeft -= 1;
}

// Acts on the pass's key; false when it is none of the cave's keys.
bool actOnKey(Game& game) {
  GameState& state = game.state;
  const std::string& key = state.caveKey;
  if (key == "4") {
    if (state.heroCol >= kLeftCol + 1) {
      state.heroCol -= 1;
      clearKeepingSeenBat(game);
    }
  } else if (key == "6") {
    if (state.heroCol <= kRightCol - 1) {
      state.heroCol += 1;
      // A step onto the last column leaves the old picture standing.
      if (state.heroCol <= kRightCol - 1) clearKeepingSeenBat(game);
    }
  } else if (key == "9") {
    clearKeepingSeenBat(game);
    drawRightSword(game);
    // A kill needs the bat's nearest cell right beside the hero, under the "+".
    if (state.heroCol + 1 == state.batCol) kill(game);
  } else if (key == "7") {
    clearKeepingSeenBat(game);
    drawLeftSword(game);
    // The bat's last cell under the "+", right beside the hero.
    if (state.batCol + 3 == state.heroCol) kill(game);
  } else {
    return false;
  }
  return true;
}

void moveBatTo(Game& game, float col) {
  game.state.batCol = col;
  game.screen().clearScreen();
  drawBat(game);
}

// At most one event a pass: each needs its own throw of the dice.
void randomEvent(Game& game) {
  GameState& state = game.state;
  if (state.dice == kBatShows) {
    moveBatTo(game, state.batCol);
    state.batState = kBatFromLeft;
  } else if (state.dice == kBatStepsRight && state.batState == kBatFromLeft &&
             state.batCol < kFarBatCol) {
    moveBatTo(game, state.batCol + 1);
  } else if (state.dice == kBatEntersRight && state.batState == kNoBat) {
    state.batCol = kFarBatCol;
    state.batState = kBatFromRight;
  } else if ((state.dice == kBatStepsLeft || state.dice == kBatAlsoStepsLeft) &&
             state.batState == kBatFromRight) {
    // A bat from the right goes no further than the first column.
    moveBatTo(game, std::max(state.batCol - 1, kLeftCol));
  }
}

}  // namespace

float timeOfDay(Console& console) {
  const LocalTime time = console.timeOfDay();
  const double hundredths =
      ((time.hours * 60.0 + time.minutes) * 60.0 + time.seconds) * 100.0 + time.hundredths;
  return static_cast<float>(hundredths / 100.0);
}

void runCave(Game& game) {
  GameState& state = game.state;
  game.random.randomize(static_cast<double>(timeOfDay(game.console)));
  state.batGlyph = ")0(";
  state.gemGlyph = glyph(kDiamond);
  game.screen().clearScreen();
  state.heroRow = kCaveRow;
  state.heroCol = 10;
  state.batRow = kCaveRow;
  state.batCol = 2;
  state.batsLeft = kBats;

  Pacer pacer = game.console.pacer(kCavePassesPerSecond, kCavePassesPerBurst);
  for (;;) {
    pacer.waitForNextPass();
    state.dice = std::floor(game.random.randomUnit() * kDiceFaces) + 1;
    state.caveKey = game.keyboard().pollKey();
    drawHero(game);
    if (actOnKey(game)) continue;
    randomEvent(game);
    if (state.heroCol == state.batCol) {
      batCry(game);
      runClosingScreen(game);
    }
    if (state.batsLeft <= 0) return;
  }
}

}  // namespace brimmel
