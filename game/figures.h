#pragma once

#include <string_view>

#include "game/game.h"

namespace brimmel {

// Writes `text` from row, column and ends the line. Cells left of column 1
// are not drawn: the figure is clipped there rather than the cursor sent off
// the screen. Nothing at all is written when no cell lies on the screen.
void drawFigure(Game& game, float row, float column, std::string_view text);

// The hero's glyph at his own cell.
void drawHero(Game& game);

// The swings, from the hero's cell: " +-" from it, "-+" two columns left of it.
void drawRightSword(Game& game);
void drawLeftSword(Game& game);

}  // namespace brimmel
