#include <array>
#include <string>
#include <string_view>

#include "game/game.h"

namespace brimmel {

namespace {

constexpr unsigned char kEsc = 27;

// The figure of shade blocks (176 light, 177 medium, 178 dark), drawn from
// column 26: a head and arms, then a stem of seven equal lines.
constexpr std::array<std::string_view, 4> kFigureTop = {
    "  \xB2\xB2  ",
    "  \xB2\xB2",
    "\xB2\xB2\xB2\xB2\xB2\xB2",
    "\xB2 \xB1\xB0 \xB2",
};
constexpr std::string_view kFigureStem = "  \xB1\xB0";
constexpr int kStemLines = 7;

// A message rises one row per step until it has been written on row 3.
constexpr int kRowAboveLastMessage = 2;

}  // namespace

void runClosingScreen(Game& game) {
  TextScreen& screen = game.screen();

  int closingPhase = 0;
  screen.clearScreen();
  std::string closingMessage = "THE END";
  int closingRow = 21;
  int closingCol = 25;

  for (;;) {
    writeIndentedLines(screen, kFigureTop);
    for (int line = 0; line < kStemLines; ++line)
      writeIndentedLine(screen, kFigureStem);
    screen.moveCursor(closingRow, closingCol);
    screen.printText(closingMessage, PrintEnding::lineEnd);
    // The pause sets the pace, in whichever music mode the ending left.
    game.music().playMusic("p21");
    screen.clearScreen();
    --closingRow;
    if (game.keyboard().pollKey() == glyph(kEsc)) game.keyboard().endProgram();
    if (closingRow != kRowAboveLastMessage) continue;
    switch (closingPhase) {
      case 0:
        closingMessage = "This is a Drovek Game";
        closingRow = 20;
        closingCol = 22;
        closingPhase = 1;
        break;
      case 1:
        closingMessage = "This is Freeware";
        closingRow = 21;
        closingCol = 25;
        closingPhase = 2;
        break;
      default:
        // "Push Esc" rises again and again.
        closingMessage = "Push Esc";
        closingRow = 21;
        break;
    }
  }
}

}  // namespace brimmel
