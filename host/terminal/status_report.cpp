/*
 * Strips status answers from a stream of bytes, holding back an unfinished one at the end until
 * the next call shows what it is.
 */
#include "host/terminal/status_report.h"

namespace brimmel {

std::string StatusAnswerFilter::feed(std::string_view bytes, int& answers) {
  // The held bytes go first, which keeps the order.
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

}  // namespace brimmel
