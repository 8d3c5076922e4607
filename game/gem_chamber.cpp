#include <array>
#include <span>

#include "game/figures.h"
#include "game/game.h"

namespace brimmel {

namespace {

constexpr std::array<std::string_view, 5> kSternFace{
    "0      0", "   |", "    -", "/--------\\", "  ______",
};
constexpr std::array<std::string_view, 6> kSmilingFace{
    " -      -", "0      0", "   |", "    -", " --------", " \\______/",
};

constexpr std::string_view kVoiceQuestion = "WHO DARES STEAL THE GEM OF ALLAH-SAN-OKAH-RYSA?";

// The voice grows word by word; each line stands for the pause played with
// the line before it.
struct VoiceStep {
  std::string_view text;
  std::string_view pause;
};
constexpr std::array<VoiceStep, 7> kVoice{{
    {"WHO", "p21"},
    {"WHO DARES", "p21"},
    {"WHO DARES STEAL", "P21"},
    {"WHO DARES STEAL THE", "P21"},
    {"WHO DARES STEAL THE GEM", "P21"},
    {"WHO DARES STEAL THE GEM OF", "P21"},
    {kVoiceQuestion, "P2"},
}};

struct Riddle {
  // Above the face: the voice's question on the first screen, none later.
  std::string_view heading;
  // Below the face: what the guardian says before asking.
  std::string_view remark;
  std::span<const std::string_view> question;
  std::array<std::string_view, 4> choices;
  char answer;  // the right letter, upper case
  std::string GameState::*typed;
};

constexpr std::array<std::string_view, 1> kQuestion1{"Who is the spokesman for Drovek Games?"};
constexpr std::array<std::string_view, 1> kQuestion2{"What is the name of the first Drovek Game?"};
constexpr std::array<std::string_view, 2> kQuestion3{
    "Riddle me this-here:", "In Dorian's Cold Soup, what is the motive for murder?"};

const std::array<Riddle, 3> kRiddles{{
    {kVoiceQuestion,
     "I will let you live if you can answer this question:",
     kQuestion1,
     {"A. Tobias Wrenfield", "B. Marla Voskin", "C. Uncle Borvis", "D. Drovek Man"},
     'D',
     &GameState::riddleAnswer1},
    {"",
     "Correct.",
     kQuestion2,
     {"A.  The Journeys of Fimbo the Bedbug", "B. }{arrow }{ill: }{ill of }{arrow", "C. /\\/umbril",
      "D. \\/axtor"},
     'C',
     &GameState::riddleAnswer2},
    {"",
     "Correct again.",
     kQuestion3,
     {"A. Greed", "B. Passion", "C. Hatred", "D. A & C"},
     'D',
     &GameState::riddleAnswer3},
}};

constexpr int kWalkRow = 20;
constexpr int kGemColumn = 21;
constexpr int kLastFlashColour = 11;

void walkToTheGem(Game& game) {
  GameState& state = game.state;
  state.heroRow = kWalkRow;
  state.heroCol = 2;
  // The first frame is drawn over what the cave left: no clear before it.
  do {
    drawHero(game);
    drawFigure(game, kWalkRow, kGemColumn, state.gemGlyph);
    game.music().playMusic("mfp11");
    game.screen().clearScreen();
    state.heroCol += 1;
  } while (state.heroCol != kGemColumn);
}

// The gem, lifted above the hero, and the hero with it, in each colour from 1
// to 11; the last colour stays in force for the rest of the game.
void flashTheGem(Game& game) {
  GameState& state = game.state;
  TextScreen& screen = game.screen();
  do {
    screen.clearScreen();
    screen.setColour(toPosition(state.gemColour));
    drawFigure(game, kWalkRow - 1, kGemColumn, state.gemGlyph);
    drawFigure(game, kWalkRow, kGemColumn - 1, state.heroGlyph);
    game.music().playMusic("p12");
    state.gemColour += 1;
  } while (state.gemColour != kLastFlashColour + 1);
}

void speakTheVoice(Game& game) {
  // Holds the last flash frame one pause longer and "WHO" for this pause.
  game.music().playMusic("p1");
  for (const VoiceStep& step : kVoice) {
    game.screen().clearScreen();
    writeLine(game.screen(), step.text);
    game.music().playMusic(step.pause);
  }
}

bool isAnswer(const std::string& typed, char upperCase) {
  const char lowerCase = static_cast<char>(upperCase - 'A' + 'a');
  return typed == std::string(1, upperCase) || typed == std::string(1, lowerCase);
}

// Draws the riddle's screen and reads the answer below its last choice.
bool answeredRightly(Game& game, const Riddle& riddle) {
  TextScreen& screen = game.screen();
  screen.clearScreen();
  if (!riddle.heading.empty()) {
    writeLine(screen, riddle.heading);
    for (int i = 0; i < 3; ++i)
      writeLine(screen, "");
  }
  writeIndentedLines(screen, kSternFace);
  writeLine(screen, "");
  writeLine(screen, "");
  writeLine(screen, riddle.remark);
  writeLine(screen, "");
  for (std::string_view line : riddle.question)
    writeLine(screen, line);
  writeLine(screen, "");
  writeLine(screen, "Is it:");
  for (std::string_view choice : riddle.choices)
    writeLine(screen, choice);
  std::string& typed = game.state.*riddle.typed;
  typed = game.keyboard().readLine();
  return isAnswer(typed, riddle.answer);
}

[[noreturn]] void endForTheWrongAnswer(Game& game) {
  TextScreen& screen = game.screen();
  screen.clearScreen();
  writeIndentedLines(screen, kSternFace);
  writeLine(screen, "Wrong. You are an ignorant thief. I shall take pleasure in murdering you.");
  game.music().playMusic("o1l3e-edc+c");
  runClosingScreen(game);
}

void giveTheBlessing(Game& game) {
  TextScreen& screen = game.screen();
  screen.clearScreen();
  writeIndentedLines(screen, kSmilingFace);
  writeLine(screen, "");
  writeLine(screen, "");
  writeLine(screen, "It does my heart good to know thatr such an intelligent warrior would ");
  writeLine(screen, "steal my gem! Continue on, proud stranger, for you have my blessing!");
  game.music().playMusic("l32o5edede-de-dedcfggg");
  game.keyboard().waitForKey();
}

}  // namespace

void runGemChamber(Game& game) {
  walkToTheGem(game);
  flashTheGem(game);
  speakTheVoice(game);
  for (const Riddle& riddle : kRiddles) {
    if (!answeredRightly(game, riddle)) endForTheWrongAnswer(game);
  }
  giveTheBlessing(game);
}

}  // namespace brimmel
