#pragma once

// A player for long cave runs, fed every picture the cave shows: it walks to
// each bat it sees and swings as soon as a swing kills, and otherwise goes
// back to the middle of the row, where a bat entering unseen from the right
// cannot touch him before it is seen. One key per pass at most.
#include <optional>

#include "host/virtual/virtual_host.h"

namespace brimmel::testing {

class CavePlayer {
 public:
  static constexpr int kRow = 20;
  static constexpr int kHome = 30;

  explicit CavePlayer(VirtualHost& host) : host_(host) {}

  // A Watcher: never asks to be removed.
  bool operator()(const ScreenImage& image) {
    if (image.at(3, 26).code == kDarkShade) closingShown_ = true;
    if (closingShown_ || host_.now() <= lastPress_) return false;
    const std::optional<int> hero = heroColumn(image);
    if (!hero) return false;  // a swing covers him until the next pass
    if (const char key = keyFor(*hero, batColumn(image))) {
      host_.press(characterKey(static_cast<std::uint8_t>(key)));
      lastPress_ = host_.now();
      ++presses_;
    }
    return false;
  }

  // The closing screen's figure was seen: a bat touched the hero.
  bool closingShown() const { return closingShown_; }
  long long presses() const { return presses_; }

 private:
  static constexpr std::uint8_t kHeroCode = 2;
  static constexpr std::uint8_t kDarkShade = 178;

  static char keyFor(int hero, std::optional<int> bat) {
    if (!bat) return hero < kHome ? '6' : hero > kHome ? '4' : 0;
    if (*bat == hero + 1) return '9';
    if (*bat + 3 == hero) return '7';
    if (*bat >= hero + 2) return '6';
    if (*bat + 3 < hero) return '4';
    return 0;
  }

  static std::optional<int> heroColumn(const ScreenImage& image) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (image.at(kRow, column).code == kHeroCode) return column;
    }
    return std::nullopt;
  }

  // The column of the bat's first cell, ")0(".
  static std::optional<int> batColumn(const ScreenImage& image) {
    for (int column = 1; column + 2 <= kScreenColumns; ++column) {
      if (image.at(kRow, column).code == ')' && image.at(kRow, column + 1).code == '0' &&
          image.at(kRow, column + 2).code == '(') {
        return column;
      }
    }
    return std::nullopt;
  }

  VirtualHost& host_;
  Nanos lastPress_ = -1;
  long long presses_ = 0;
  bool closingShown_ = false;
};

}  // namespace brimmel::testing
