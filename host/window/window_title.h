#pragma once

#include <chrono>
#include <string>

namespace brimmel {

// The window's title: the game's name, "(ended)" once the program has
// ended, and for a few seconds a notice behind it, such as the name of a
// picture just saved.
class WindowTitle {
 public:
  using Time = std::chrono::steady_clock::time_point;
  static constexpr std::chrono::seconds kNoticeLasts{3};

  void ended() { ended_ = true; }
  // `notice` shows from `now` for kNoticeLasts, in place of any before it.
  void notice(std::string notice, Time now);

  std::string textAt(Time now) const;
  // Milliseconds from `now` until textAt changes by itself, or -1 for never.
  int msUntilChange(Time now) const;

 private:
  bool ended_ = false;
  std::string notice_;
  Time noticeEnds_{};
};

}  // namespace brimmel
