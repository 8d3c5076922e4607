/*
 * Finds the terminal's status answers in its input and passes the rest on in order, holding back
 * whatever may still become an answer. The filter keeps a cut-short start until its next feed; the
 * join also gives its held codes up as keys once their time is past.
 */
#include "host/terminal/status_report.h"

namespace brimmel {

// Fed "a\x1b[" and then "0nb", it returns "a", then counts one answer and returns "b".
std::string StatusAnswerFilter::feed(std::string_view bytes, int& answers) {
  std::string input = held_;
  input += bytes;
  held_.clear();
  std::string rest;
  for (std::size_t i = 0; i < input.size();) {
    const std::string_view from = std::string_view(input).substr(i);
    if (from.starts_with(kStatusAnswer)) {
      ++answers;
      i += kStatusAnswer.size();
    } else if (from.front() == kStatusAnswer.front() && kStatusAnswer.starts_with(from)) {
      held_ = from;  // cut short: wait for the rest
      break;
    } else {
      rest += input[i++];
    }
  }
  return rest;
}

int CursesAnswerJoin::feed(int code, bool awaited, Clock::time_point now, std::vector<int>& keys) {
  if (code == kStatusAnswerCode) {
    // A whole answer: an Esc held before it was a key.
    release(keys);
    return 1;
  }
  if (!held_.empty()) {
    // Without the range check a curses code such as 0x15B would be cut to '['.
    const bool continues =
        code <= 0xFF && kStatusAnswer.starts_with(held_ + static_cast<char>(code));
    if (continues) {
      held_ += static_cast<char>(code);
      if (held_ != kStatusAnswer) return 0;
      held_.clear();
      return 1;
    }
    // The code that broke the answer is then judged afresh, so a second Esc can be held in turn.
    release(keys);
  }
  if (code == kStatusAnswer.front() && awaited) {
    held_ = static_cast<char>(code);
    heldSince_ = now;
  } else {
    keys.push_back(code);
  }
  return 0;
}

std::vector<int> CursesAnswerJoin::heldPast(Clock::time_point now) {
  std::vector<int> keys;
  // Counted from the Esc: later bytes don't extend the wait.
  if (!held_.empty() && now >= heldSince_ + kHoldLimit) release(keys);
  return keys;
}

std::optional<CursesAnswerJoin::Clock::time_point> CursesAnswerJoin::due() const {
  if (held_.empty()) return std::nullopt;
  return heldSince_ + kHoldLimit;
}

void CursesAnswerJoin::release(std::vector<int>& keys) {
  for (const char byte : held_)
    keys.push_back(static_cast<unsigned char>(byte));
  held_.clear();
}

}  // namespace brimmel
