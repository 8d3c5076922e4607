#include <array>

#include "game/game.h"

namespace brimmel {

namespace {

// The maker's logo: two words running diagonally down the screen, each line
// followed by one note. The first note's "l32" stays the default length for
// every later note.
struct LogoLine {
  std::string_view text;
  std::string_view note;
};
constexpr std::array<LogoLine, 6> kLogo{{
    {"D", "l32e"},
    {" R  G", "D "},
    {"  O   A", "g"},
    {"   V     M", "e"},
    {"    E       E", "b"},
    {"     K         S", "e-"},
}};

constexpr std::array<std::string_view, 5> kCommands{
    "Commands:",
    "       <space> talk",
    "[4] left     [6] right",
    "[8] up       [2] down ",
    "[7] L attack [9] R attack ",
};

constexpr int kTitleColour = 1;
constexpr int kCommandsColour = 11;
constexpr int kNormalColour = 7;

// The keyboard is looked at once per cycle, so a key typed during a cycle
// ends the logo only after its last note; that key is used up here.
void showLogoUntilKey(Game& game) {
  do {
    for (const LogoLine& line : kLogo) {
      writeLine(game.screen(), line.text);
      game.music().playMusic(line.note);
    }
  } while (game.keyboard().pollKey().empty());
}

void showTitleAndCommands(Game& game) {
  TextScreen& screen = game.screen();
  screen.clearScreen();
  screen.setColour(kTitleColour);
  writeIndentedLine(screen, "The Saga Of Brimmel");
  for (int i = 0; i < 3; ++i)
    writeLine(screen, "");
  screen.setColour(kCommandsColour);
  writeIndentedLines(screen, kCommands);
}

}  // namespace

void runOpening(Game& game) {
  showLogoUntilKey(game);
  showTitleAndCommands(game);
  // The key that ends this wait stays pending: the village acts on it first.
  game.keyboard().waitForKey();
  game.screen().setColour(kNormalColour);
  game.screen().clearScreen();
}

}  // namespace brimmel
