#pragma once

// Shared by the scene tests: a game on the virtual console, scripted
// answers, and questions about the pictures the host was shown.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "tests/support/virtual_console.h"

namespace brimmel::testing {

inline constexpr unsigned char kHeroCode = 2;
inline constexpr unsigned char kOldManCode = 1;
inline constexpr unsigned char kGemCode = 4;
inline const std::string kEsc(1, '\x1b');

// A console and one game on it, with the figures the village and the cave
// would have set.
struct Story : VirtualConsole {
  Game game{console, {}};

  Story() {
    game.state.heroGlyph = glyph(kHeroCode);
    game.state.oldManGlyph = glyph(kOldManCode);
    game.state.gemGlyph = glyph(kGemCode);
    game.state.gemColour = 1;
  }
};

// A line written after 25 spaces, as it stands on its row.
inline std::string indented(std::string_view text) {
  return std::string(25, ' ') + std::string(text);
}

inline bool showsAt(const ScreenImage& image, int row, int column, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (image.at(row, column + static_cast<int>(i)).code != static_cast<std::uint8_t>(text[i])) {
      return false;
    }
  }
  return true;
}

// The only glyphs on the screen are these, at these cells.
struct Placed {
  int row;
  int column;
  unsigned char code;
};
inline int glyphsShown(const ScreenImage& image) {
  int glyphs = 0;
  for (const Cell& cell : image.cells)
    glyphs += cell.code != ' ' ? 1 : 0;
  return glyphs;
}
inline bool showsOnly(const ScreenImage& image, std::initializer_list<Placed> placed) {
  for (const Placed& p : placed) {
    if (image.at(p.row, p.column).code != p.code) return false;
  }
  return glyphsShown(image) == static_cast<int>(placed.size());
}
// The same as a test's checks, naming each cell that differs.
inline void expectShowsOnly(const ScreenImage& image, const std::vector<Placed>& placed) {
  EXPECT_EQ(glyphsShown(image), static_cast<int>(placed.size()));
  for (const Placed& p : placed) {
    EXPECT_EQ(image.at(p.row, p.column).code, p.code) << "row " << p.row << ", column " << p.column;
  }
}

inline bool allInColour(const ScreenImage& image, int colour) {
  for (const Cell& cell : image.cells) {
    if (foregroundOf(cell.attribute) != colour) return false;
  }
  return true;
}

// The rows from the first on, trimmed, down to the last one that is not blank.
inline std::vector<std::string> rowsOf(const ScreenImage& image) {
  std::vector<std::string> rows;
  for (int row = 1; row <= kScreenRows; ++row)
    rows.push_back(rowTrimmed(image, row));
  while (!rows.empty() && rows.back().empty())
    rows.pop_back();
  return rows;
}

using Picture = std::function<bool(const ScreenImage&)>;

// Where in the record of pictures the first one that matches stands.
inline std::optional<std::size_t> firstFrame(const std::vector<Frame>& frames, const Picture& match,
                                             std::size_t from = 0) {
  for (std::size_t i = from; i < frames.size(); ++i) {
    if (match(frames[i].image)) return i;
  }
  return std::nullopt;
}

// How long the picture at `index` stood, in periods, until the next one.
inline std::int64_t periodsStood(const std::vector<Frame>& frames, std::size_t index) {
  return VirtualHost::periodsIn(frames.at(index + 1).at - frames.at(index).at);
}

// Types `keys` the first time a picture matches, `delay` later.
inline void typeWhenShown(VirtualHost& host, Picture match, std::string keys, Nanos delay = 0) {
  host.onShow(
      [&host, match = std::move(match), keys = std::move(keys), delay](const ScreenImage& image) {
        if (!match(image)) return false;
        host.typeAt(host.now() + delay, keys);
        return true;
      });
}

// The line input's prompt, waiting on `row` below the line `above`.
inline Picture promptBelow(int row, std::string above) {
  return [row, above = std::move(above)](const ScreenImage& image) {
    return image.cursorShape != CursorShape::hidden && image.cursorRow == row &&
           rowTrimmed(image, row) == "?" && rowTrimmed(image, row - 1) == above;
  };
}

// The riddles' last choices, each just above its answer's row.
inline Picture firstRiddle() {
  return promptBelow(21, "D. Drovek Man");
}
inline Picture secondRiddle() {
  return promptBelow(17, "D. \\/axtor");
}
inline Picture thirdRiddle() {
  return promptBelow(18, "D. A & C");
}

inline Picture blessing() {
  return [](const ScreenImage& image) {
    return rowTrimmed(image, 10) ==
           "steal my gem! Continue on, proud stranger, for you have my blessing!";
  };
}

inline Picture wrongAnswer() {
  return [](const ScreenImage& image) {
    return rowTrimmed(image, 6) ==
           "Wrong. You are an ignorant thief. I shall take pleasure in murdering you.";
  };
}

// Long enough for a tune played before a key wait to have ended, so that a
// key typed this much later falls in the wait.
inline constexpr Nanos kAfterTheTune = 2'000'000'000;

}  // namespace brimmel::testing
