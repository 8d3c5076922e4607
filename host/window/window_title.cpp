/*
 * Builds the title from the state left by earlier calls and a time the caller passes in; no clock
 * is read here.
 */
#include "host/window/window_title.h"

#include "host/pc/standstill_words.h"

namespace brimmel {

void WindowTitle::notice(std::string notice, Time now) {
  notice_ = std::move(notice);
  noticeEnds_ = now + kNoticeLasts;
}

std::string WindowTitle::textAt(Time now) const {
  // Once the program has ended, time no longer matters.
  std::string text = ended_ ? "The Saga Of Brimmel (ended)" : gameTitle(still_);
  if (!notice_.empty() && now < noticeEnds_) text += ": " + notice_;
  return text;
}

int WindowTitle::msUntilChange(Time now) const {
  if (notice_.empty() || now >= noticeEnds_) return -1;
  // Rounded up, so 0.4 ms left gives 1, never an early 0.
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(noticeEnds_ - now).count());
}

}  // namespace brimmel
