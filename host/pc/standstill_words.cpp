/*
 * Puts the reasons for a standstill into words by taking the first entry of an ordered table that
 * holds, and builds the title from them.
 */
#include "host/pc/standstill_words.h"

namespace brimmel {

std::string whyTimeStandsStill(StillReasons reasons) {
  struct Words {
    StillReason reason;
    const char* words;
  };
  // The order is the priority: with paused and tooSmall both held, the answer is "paused".
  static constexpr Words kInTurn[] = {
      {StillReason::paused, "paused"},
      {StillReason::hidden, "paused: minimised"},
      {StillReason::unfocused, "paused: no keyboard"},
      {StillReason::tooSmall, "paused: too small"},
      {StillReason::suspended, "suspended"},
  };
  for (const Words& words : kInTurn) {
    if (reasons.holds(words.reason)) return words.words;
  }
  return {};
}

std::string gameTitle(StillReasons reasons) {
  std::string title = "The Saga Of Brimmel";
  if (const std::string why = whyTimeStandsStill(reasons); !why.empty()) {
    title += " (" + why + ")";
  }
  return title;
}

}  // namespace brimmel
