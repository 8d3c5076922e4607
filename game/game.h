#pragma once

#include <span>
#include <string>
#include <string_view>

#include "console/console.h"
#include "game/game_state.h"
#include "game/random.h"

namespace brimmel {

// What every scene works on: the game's state and the console.
struct Game {
  Console& console;
  GameState state;
  RandomGenerator random{};

  TextScreen& screen() { return console.screen(); }
  Keyboard& keyboard() { return console.keyboard(); }
  MusicPlayer& music() { return console.music(); }
};

// A screen position from a game number: the nearest whole number.
int toPosition(float value);

// The one-character string of a code page 437 code.
std::string glyph(unsigned char code);

// Writes a text and ends the line.
void writeLine(TextScreen& screen, std::string_view text);

// Writes a line after 25 spaces, so that its text starts in column 26: the
// faces, the title screen and the closing figure are drawn this way.
void writeIndentedLine(TextScreen& screen, std::string_view text);
void writeIndentedLines(TextScreen& screen, std::span<const std::string_view> lines);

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
