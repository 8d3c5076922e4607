#pragma once

#include <string_view>

#include "console/console.h"
#include "game/game_state.h"

namespace brimmel {

// What every scene works on: the game's state and the console.
struct Game {
  Console& console;
  GameState state;

  TextScreen& screen() { return console.screen(); }
  Keyboard& keyboard() { return console.keyboard(); }
  MusicPlayer& music() { return console.music(); }
};

// A screen position from a game number: the nearest whole number.
int toPosition(float value);

// The one-character string of a code page 437 code.
std::string glyph(unsigned char code);

// The scenes, in the order the driver runs them. A scene returns only to
// hand over to the next; an early ending calls runClosingScreen.
void runOpening(Game& game);
void runVillage(Game& game);
void runCave(Game& game);
void runGemChamber(Game& game);
void runReward(Game& game);
[[noreturn]] void runClosingScreen(Game& game);

// The whole game, start-up to endProgram.
[[noreturn]] void runGame(Console& console);

}  // namespace brimmel
