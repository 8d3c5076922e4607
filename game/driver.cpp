/*
 * Runs the scenes in a fixed order over one shared Game, then ends the program.
 */
#include <cmath>

#include "game/game.h"

namespace brimmel {

int toPosition(float value) {
  // Halves round away from zero: 2.5 gives 3.
  return static_cast<int>(std::lround(value));
}

std::string glyph(unsigned char code) {
  return std::string(1, static_cast<char>(code));
}

void runGame(Console& console) {
  console.screen().selectTextMode();
  Game game{console, GameState{}};
  // The lambda refers to the local game, so it is valid only during this call.
  console.setSeedSource([&game] { return game.random.seed(); });
  game.state.gemColour = 1;
  game.state.heroRow = 10;
  game.state.heroCol = 10;
  runOpening(game);
  runVillage(game);
  runCave(game);
  runGemChamber(game);
  runReward(game);
  console.keyboard().endProgram();
}

}  // namespace brimmel
