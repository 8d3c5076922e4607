#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimmel {

// The device status report: a terminal answers the question with "all is
// well" once it has taken everything sent before it, so an answer says that
// the frames before the question are on the screen.
inline constexpr std::string_view kAskStatus = "\x1b[5n";
inline constexpr std::string_view kStatusAnswer = "\x1b[0n";

// The key code curses gives for the answer, bound at start-up; far above
// curses' own codes and the keys bound beside them.
inline constexpr int kStatusAnswerCode = 0x4300;

// Takes the status answers out of bytes read from the terminal, an answer
// split across two reads included, and leaves the rest as it came.
class StatusAnswerFilter {
 public:
  // The bytes without the answers; `answers` grows by the number found.
  std::string feed(std::string_view bytes, int& answers);

 private:
  std::string held_;  // the start of what may be an answer, not yet passed on
};

// The status answers among what curses reads. Curses gives an answer as
// kStatusAnswerCode only when its bytes come within ESCDELAY of one another;
// over a slow link the Esc comes alone, and "[0n" after it as three
// characters. So while an answer is awaited an Esc that comes alone is held,
// with what follows it as long as that begins the answer: all of it is the
// answer once it is whole, and keys once anything else comes or kHoldLimit
// passes. An Esc while no answer is awaited is a key at once, as ever.
class CursesAnswerJoin {
 public:
  using Clock = std::chrono::steady_clock;

  // Far longer than a link splits one reply by; short enough for an Esc
  // pressed while a terminal fails to answer.
  static constexpr Clock::duration kHoldLimit = std::chrono::seconds(1);

  // One code that curses read at `now`; `awaited` while an answer is
  // outstanding. Appends what is keys to `keys`, a held Esc that proved a
  // key first; returns the answers it completed (0 or 1).
  int feed(int code, bool awaited, Clock::time_point now, std::vector<int>& keys);
  // What has been held past the limit at `now`, as keys; called after all
  // there was to read has been fed, so an answer that came late but came is
  // still joined.
  std::vector<int> heldPast(Clock::time_point now);
  // When heldPast gives keys, if nothing comes first.
  std::optional<Clock::time_point> due() const;

 private:
  void release(std::vector<int>& keys);

  std::string held_;  // an Esc and what followed, the answer's start so far
  Clock::time_point heldSince_{};
};

}  // namespace brimmel
