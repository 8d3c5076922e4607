#pragma once

#include <string>

namespace brimmel {

// All of the game's variables, one instance for the whole run. Numbers are
// single-precision values that only ever hold whole numbers.
struct GameState {
  float heroRow = 0;
  float heroCol = 0;
  float gemColour = 0;
  std::string heroGlyph;
  std::string oldManGlyph;
  std::string batGlyph;
  std::string gemGlyph;
  float batRow = 0;
  float batCol = 0;
  float batState = 0;  // 0 no bat, 1 coming from the left, 2 from the right
  float batsLeft = 0;
  float dice = 0;
  float walkCol = 0;
  std::string villageKey;
  std::string questAnswer;
  std::string caveKey;
  std::string riddleAnswer1;
  std::string riddleAnswer2;
  std::string riddleAnswer3;
};

// The two sword swings, drawn from the hero's cell and from two columns to
// his left.
inline constexpr const char* kRightSword = " +-";
inline constexpr const char* kLeftSword = "-+";

}  // namespace brimmel
