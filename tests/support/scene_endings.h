#pragma once

// Shared by the village, cave and closing screen tests: what the closing
// screen shows, and running a scene until the program ends.
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "tests/support/story_helpers.h"

namespace brimmel::testing {

inline constexpr unsigned char kDarkShade = 178;

// The figure's head, on row 1, where no message is ever written.
inline bool isClosingScreen(const ScreenImage& image) {
  return image.at(1, 28).code == kDarkShade && image.at(1, 29).code == kDarkShade;
}

// The text that rises below and across the figure: the one row whose first
// glyph is a letter.
struct Message {
  std::string text;
  int row;
  int column;
  bool operator==(const Message&) const = default;
};
inline std::optional<Message> risingMessage(const ScreenImage& image) {
  for (int row = 1; row <= kScreenRows; ++row) {
    const std::string text = rowTrimmed(image, row);
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    const auto lead = static_cast<unsigned char>(text[first]);
    if (lead < 'A' || lead > 'z') continue;
    return Message{text.substr(first), row, static_cast<int>(first) + 1};
  }
  return std::nullopt;
}

inline std::ostream& operator<<(std::ostream& out, const Message& message) {
  return out << '"' << message.text << "\" at " << message.row << "," << message.column;
}

// Esc as soon as the closing screen shows, which ends the program at the end
// of the step on screen.
inline void escOnClosingScreen(VirtualHost& host) {
  typeWhenShown(host, isClosingScreen, kEsc);
}

// Runs `scene`; true when it ended the program, false when it returned.
inline bool endsTheProgram(const std::function<void()>& scene) {
  try {
    scene();
  } catch (const ProgramEnded&) {
    return true;
  }
  return false;
}

// The first closing screen picture shown.
inline std::optional<ScreenImage> firstClosingPicture(const VirtualHost& host) {
  const auto index = firstFrame(host.frames(), isClosingScreen);
  if (!index) return std::nullopt;
  return host.frames()[*index].image;
}

}  // namespace brimmel::testing
