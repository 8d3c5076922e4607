/*
 * Places short figures at game positions, rounded to whole cells, through one clipping routine
 * that the hero and sword drawings share.
 */
#include "game/figures.h"

namespace brimmel {

void drawFigure(Game& game, float row, float column, std::string_view text) {
  const int first = toPosition(column);
  // For a hero in column 2 the left sword starts at 0 and loses its "-"; in column 1 it starts at
  // -1 and loses both cells.
  const std::size_t hidden = first < 1 ? static_cast<std::size_t>(1 - first) : 0;
  if (hidden >= text.size()) return;
  game.screen().moveCursor(toPosition(row), first < 1 ? 1 : first);
  game.screen().printText(text.substr(hidden), PrintEnding::lineEnd);
}

void drawHero(Game& game) {
  drawFigure(game, game.state.heroRow, game.state.heroCol, game.state.heroGlyph);
}

void drawRightSword(Game& game) {
  drawFigure(game, game.state.heroRow, game.state.heroCol, kRightSword);
}

void drawLeftSword(Game& game) {
  drawFigure(game, game.state.heroRow, game.state.heroCol - 2, kLeftSword);
}

}  // namespace brimmel
