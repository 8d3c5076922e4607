#pragma once

// A player for long cave runs, fed every picture the cave shows, once a burst
// of passes: it swings as soon as a swing kills, walks to a bat that always
// stays in sight (one left of him, or one that has stopped in column 60), and
// otherwise goes back to the middle of the row, where a bat entering unseen
// from the right cannot touch him before it is seen, and waits there for the
// bats that come from the right. It sees a picture only once a burst, so it
// types a burst's worth of steps at once, one taken per pass.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "game/cave.h"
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
    const std::string keys = keysFor(*hero, batColumn(image));
    if (!keys.empty()) {
      host_.type(keys);
      lastPress_ = host_.now();
      presses_ += static_cast<long long>(keys.size());
    }
    return false;
  }

  // The closing screen's figure was seen: a bat touched the hero.
  bool closingShown() const { return closingShown_; }
  long long presses() const { return presses_; }

 private:
  static constexpr std::uint8_t kHeroCode = 2;
  static constexpr std::uint8_t kDarkShade = 178;

  // A bat that has walked right as far as it goes; only a bat that stays in
  // sight is ever drawn there.
  static constexpr int kFarBat = 60;

  // `count` steps towards `column`, but no more than the next burst takes.
  static std::string stepsTowards(int hero, int column) {
    const int count = std::min(std::abs(column - hero), kCavePassesPerBurst);
    return std::string(static_cast<std::size_t>(count), column < hero ? '4' : '6');
  }

  static std::string keysFor(int hero, std::optional<int> bat) {
    if (!bat) return stepsTowards(hero, kHome);
    if (*bat == hero + 1) return "9";
    if (*bat + 3 == hero) return "7";
    // A bat from the left overlapping him: one step away sets up the swing.
    if (*bat<hero&& * bat + 3> hero) return "6";
    if (*bat + 3 < hero) return stepsTowards(hero, *bat + 3);
    if (*bat == kFarBat) return stepsTowards(hero, *bat - 1);
    return "";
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
