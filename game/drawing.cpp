/*
 * Writes lines of text from wherever the cursor stands, so that successive calls stack downwards;
 * the indented forms build on the plain one.
 */
#include "game/game.h"

namespace brimmel {

namespace {
// From column 1 these fill columns 1 to 25.
constexpr int kIndent = 25;
}  // namespace

void writeLine(TextScreen& screen, std::string_view text) {
  screen.printText(text, PrintEnding::lineEnd);
}

void writeIndentedLine(TextScreen& screen, std::string_view text) {
  screen.printSpaces(kIndent);
  writeLine(screen, text);
}

void writeIndentedLines(TextScreen& screen, std::span<const std::string_view> lines) {
  for (std::string_view line : lines)
    writeIndentedLine(screen, line);
}

}  // namespace brimmel
