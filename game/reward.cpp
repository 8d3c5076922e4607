#include <array>

#include "game/figures.h"
#include "game/game.h"

namespace brimmel {

namespace {

constexpr int kWalkRow = 21;
constexpr int kOldManColumn = 1;
constexpr int kFirstWalkColumn = 35;
// One column right of the last one drawn: the hero stops beside the old man.
constexpr int kWalkEnd = 13;

constexpr std::array<std::string_view, 4> kThanks{
    "Thank you warrior. For getting this gem to me I shall reward you.",
    "Take this golden sword. It's really heavy and dosen't cut well...",
    "It also dents easily, so don't use it too often...",
    "but it's made of GOLD!! Metal of the gods it is!",
};

constexpr std::array<std::string_view, 2> kFarewell{
    "The brave warrior walks off into the sunset, seeking the next great",
    "challenge.",
};

constexpr std::string_view kFarewellTune =
    "o3l22edcdedcfgfdfgadfgadfdagfadfgdafgdfgdafgdfgdegfedfgedfgcdgfdafgdafgdegfdfgdcfgdfgdfg"
    "dfag+g+g+g+e-e-e-eee-e-e-g+g+gg";

// The last frame is not cleared: the thanks are written below it.
void walkToTheOldMan(Game& game) {
  GameState& state = game.state;
  state.walkCol = kFirstWalkColumn;
  do {
    game.screen().clearScreen();
    drawFigure(game, kWalkRow, kOldManColumn, state.oldManGlyph);
    drawFigure(game, kWalkRow, state.walkCol, state.heroGlyph);
    game.music().playMusic("p12");
    state.walkCol -= 1;
  } while (state.walkCol != kWalkEnd);
}

}  // namespace

void runReward(Game& game) {
  TextScreen& screen = game.screen();
  walkToTheOldMan(game);
  for (std::string_view line : kThanks)
    writeLine(screen, line);
  game.keyboard().waitForKey();
  screen.clearScreen();
  for (std::string_view line : kFarewell)
    writeLine(screen, line);
  // Returns before the tune's last note is due; the driver's endProgram
  // then silences it.
  game.music().playMusic(kFarewellTune);
}

}  // namespace brimmel
