#pragma once

#include <chrono>
#include <string>

#include "host/standstill.h"

namespace brimmel {

// The window's title: the game's name, with why time stands still while it
// does ("(paused)") or "(ended)" once the program has ended, and for a few
// seconds a notice behind it, such as the name of a picture just saved.
class WindowTitle {
 public:
  using Time = std::chrono::steady_clock::time_point;
  static constexpr std::chrono::seconds kNoticeLasts{3};

  void ended() { ended_ = true; }
  void standsStill(StillReasons reasons) { still_ = reasons; }
  // `notice` shows from `now` for kNoticeLasts, in place of any before it.
  void notice(std::string notice, Time now);

  std::string textAt(Time now) const;
  // Milliseconds from `now` until textAt changes by itself, or -1 for never.
  int msUntilChange(Time now) const;

 private:
  bool ended_ = false;
  StillReasons still_;
  std::string notice_;
  Time noticeEnds_{};
};

}  // namespace brimmel
