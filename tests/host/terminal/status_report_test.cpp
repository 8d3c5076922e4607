// The terminal's status answers taken out of what it sends, however the
// reads cut it, with the keys around them left as they came.
#include "host/terminal/status_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimmel {
namespace {

struct FilterCase {
  const char* name;
  std::vector<std::string> reads;
  std::string keys;
  int answers;
};

class StatusAnswerFiltering : public ::testing::TestWithParam<FilterCase> {};

TEST_P(StatusAnswerFiltering, TakesOutTheAnswersOnly) {
  StatusAnswerFilter filter;
  std::string keys;
  int answers = 0;
  for (const std::string& read : GetParam().reads)
    keys += filter.feed(read, answers);
  EXPECT_EQ(keys, GetParam().keys);
  EXPECT_EQ(answers, GetParam().answers);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, StatusAnswerFiltering,
    ::testing::Values(FilterCase{"KeysOnly", {"ab6"}, "ab6", 0},
                      FilterCase{"AnAnswer", {"\x1b[0n"}, "", 1},
                      FilterCase{"AnswersAmongKeys", {"a\x1b[0nb\x1b[0n"}, "ab", 2},
                      FilterCase{"AnswerCutAfterEsc", {"x\x1b", "[0nY"}, "xY", 1},
                      FilterCase{"AnswerInThreeReads", {"\x1b[", "0", "n"}, "", 1},
                      FilterCase{"OtherSequence", {"\x1b[A\x1b[0~"}, "\x1b[A\x1b[0~", 0},
                      FilterCase{"OtherSequenceCutShort", {"\x1b[0", "~"}, "\x1b[0~", 0},
                      // Held until the next read shows what it starts.
                      FilterCase{"StartOfSomethingYet", {"\x1b["}, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brimmel
