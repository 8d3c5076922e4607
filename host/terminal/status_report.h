#pragma once

#include <string>
#include <string_view>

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

}  // namespace brimmel
