#include <string>

#include "game/figures.h"
#include "game/game.h"

namespace brimmel {

namespace {

constexpr float kOldManRow = 11;
constexpr float kOldManCol = 11;
// The village's bounds: rows 1 to 21, columns 1 to 26.
constexpr float kTopRow = 1;
constexpr float kBottomRow = 21;
constexpr float kLeftCol = 1;
constexpr float kRightCol = 26;
// Where the hero stands when his sword's tip lands on the old man.
constexpr float kRightSwingMurderCol = kOldManCol - 2;
// From column 13 the left swing covers 11 and 12, its "-" on the old man; the right swing from 9
// covers 9 to 11.
constexpr float kLeftSwingMurderCol = kOldManCol + 2;

constexpr unsigned char kEsc = 27;
constexpr unsigned char kSmilingFace = 1;
constexpr unsigned char kDarkSmilingFace = 2;
constexpr int kGameOverIndent = 25;
constexpr int kGameOverColour = 1;

// The leading "mb" plays the tune in the background, so playMusic can return before the last note
// has sounded.
constexpr const char* kOldMansTune =
    "mbl25el32cdcdcl25fgedcdel32ecedcde-e-el25edcfgfdeeeedcdfdfdfdedcdfadfgadfgadfgedfgadfgc"
    "dgfadfgbdfg";

[[noreturn]] void murderEnding(Game& game) {
  game.screen().clearScreen();
  writeLine(game.screen(),
            "For murdering an old defensless, crouchity, senile, mildly stinky old man ");
  writeLine(game.screen(),
            "you are hung naked by your private parts and boilded in a pot of puss. ");
  game.music().playMusic("mfo1l6dddcc+cdeo0dfgafgafgcbda");
  writeLine(game.screen(), "");
  writeLine(game.screen(), "");
  game.screen().setColour(kGameOverColour);
  game.screen().printSpaces(kGameOverIndent);
  writeLine(game.screen(), "Game Over");
  runClosingScreen(game);
}

// The refusal's words stand as long as the wrong riddle answer's do before
// the closing screen clears them, 2.64 s, while that tune plays up to its
// last note. Only time passes here, nothing is queued: the rest of the old
// man's tune sounds on, and the closing screen's pauses queue behind it as
// they would without the wait.
void letTheRefusalBeRead(Game& game) {
  constexpr int kStandsMs = 2'640;
  game.console.pacer(1'000, kStandsMs).waitForNextPass();
}

// The question asks whether the player would refuse, so yes is the refusal; any other line, an
// empty one included, accepts.
bool refuses(const std::string& answer) {
  return answer == "Y" || answer == "y";
}

// The old man's plea and question; returns only when the quest is accepted.
void questDialogue(Game& game) {
  writeLine(game.screen(),
            "'Greetings, young warrior! If you hadn't come along I don't know what I ");
  writeLine(game.screen(),
            "would have done. I need your help, you wouldn't refuse to help an old man");
  game.music().playMusic(kOldMansTune);
  writeLine(game.screen(), "would you?   (Y/N)");
  game.state.questAnswer = game.keyboard().readLine();
  if (refuses(game.state.questAnswer)) {
    writeLine(game.screen(), "");
    writeLine(game.screen(),
              "Warriors with morals as screwed up as yours don't deserve to play this game!");
    letTheRefusalBeRead(game);
    runClosingScreen(game);
  }
  writeLine(game.screen(),
            "'Good, go south to the cave of hairy armpits and battle the bats. If you return");
  writeLine(game.screen(), "alive, with the magic gem from the cave, I will reward you greatly.");
  game.music().playMusic(kOldMansTune);
}

// Leaves checking the bounds to its callers and drawing the figures to the next pass.
void stepTo(Game& game, float row, float col) {
  game.state.heroRow = row;
  game.state.heroCol = col;
  game.screen().clearScreen();
}

enum class PassEnd { goOn, talk };

// Acts on the key read in one pass, comparing it with the keys in order.
PassEnd actOnKey(Game& game, const std::string& key) {
  GameState& state = game.state;
  if (key == "4") {
    if (state.heroCol >= kLeftCol + 1) stepTo(game, state.heroRow, state.heroCol - 1);
  } else if (key == "6") {
    if (state.heroCol <= kRightCol - 1) stepTo(game, state.heroRow, state.heroCol + 1);
  } else if (key == "2") {
    if (state.heroRow <= kBottomRow - 1) stepTo(game, state.heroRow + 1, state.heroCol);
  } else if (key == "8") {
    if (state.heroRow >= kTopRow + 1) stepTo(game, state.heroRow - 1, state.heroCol);
  } else if (key == "9") {
    // Without the clear, an earlier swing to the other side would stay on the screen.
    game.screen().clearScreen();
    drawRightSword(game);
    if (state.heroRow == kOldManRow && state.heroCol == kRightSwingMurderCol) murderEnding(game);
  } else if (key == "7") {
    game.screen().clearScreen();
    drawLeftSword(game);
    if (state.heroRow == kOldManRow && state.heroCol == kLeftSwingMurderCol) murderEnding(game);
  } else if (key == glyph(kEsc)) {
    runClosingScreen(game);
  } else if (key == "C") {
    // From where the old man's line left the cursor, the start of row 12.
    game.screen().printNumber(state.heroRow, PrintEnding::nextZone);
    game.screen().printNumber(state.heroCol, PrintEnding::lineEnd);
  } else if (key == " ") {
    // Talking works from any cell; the hero need not stand near the old man.
    return PassEnd::talk;
  }
  return PassEnd::goOn;
}

}  // namespace

void runVillage(Game& game) {
  GameState& state = game.state;
  // The later scenes draw the hero and the old man with these glyphs and do not set them again.
  state.oldManGlyph = glyph(kSmilingFace);
  state.heroGlyph = glyph(kDarkSmilingFace);
  for (;;) {
    drawHero(game);
    // Drawn second, the old man covers the hero on a shared cell, and the line end leaves the
    // cursor on row 12, where the dialogue starts.
    drawFigure(game, kOldManRow, kOldManCol, state.oldManGlyph);
    state.villageKey = game.keyboard().pollKey();
    if (actOnKey(game, state.villageKey) == PassEnd::talk) break;
    // With no key the next pass would draw the same picture again.
    if (state.villageKey.empty()) game.keyboard().waitForPendingKey();
  }
  questDialogue(game);
}

}  // namespace brimmel
