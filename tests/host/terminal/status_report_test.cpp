// The terminal's status answers taken out of what it sends, however the
// reads cut it, with the keys around them left as they came: raw bytes on
// the kitty path, curses' codes on the other.
#include "host/terminal/status_report.h"

#include <gtest/gtest.h>

#include <chrono>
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

// What curses reads, on a timeline the test owns: each code, whether an
// answer was awaited as it came, and when (ms from the first).
struct CursesRead {
  int code;
  bool awaited;
  int atMs;
};

struct JoinCase {
  const char* name;
  std::vector<CursesRead> reads;
  int lookAtMs;  // when the held Esc is looked at, after the reads
  std::vector<int> keys;
  int answers;
};

class CursesAnswerJoining : public ::testing::TestWithParam<JoinCase> {};

TEST_P(CursesAnswerJoining, JoinsASplitAnswerAndLeavesKeysAsKeys) {
  using Clock = CursesAnswerJoin::Clock;
  const Clock::time_point start{};
  CursesAnswerJoin join;
  std::vector<int> keys;
  int answers = 0;
  for (const CursesRead& read : GetParam().reads)
    answers +=
        join.feed(read.code, read.awaited, start + std::chrono::milliseconds(read.atMs), keys);
  for (const int key : join.heldPast(start + std::chrono::milliseconds(GetParam().lookAtMs)))
    keys.push_back(key);
  EXPECT_EQ(keys, GetParam().keys);
  EXPECT_EQ(answers, GetParam().answers);
}

constexpr int kEsc = 0x1b;
constexpr int kLimitMs = 1000;
static_assert(CursesAnswerJoin::kHoldLimit == std::chrono::milliseconds(kLimitMs));

INSTANTIATE_TEST_SUITE_P(
    Reads, CursesAnswerJoining,
    ::testing::Values(
        JoinCase{"WholeAnswer", {{kStatusAnswerCode, true, 0}}, 0, {}, 1},
        JoinCase{"AnswerSplitAfterEsc",
                 {{kEsc, true, 0}, {'[', true, 100}, {'0', true, 100}, {'n', true, 100}},
                 100,
                 {},
                 1},
        JoinCase{"AnswerSplitTwice",
                 {{kEsc, true, 0}, {'[', true, 300}, {'0', true, 300}, {'n', true, 900}},
                 900,
                 {},
                 1},
        // Came late, but came before the held Esc was looked at.
        JoinCase{"AnswerReadLate",
                 {{kEsc, true, 0}, {'[', true, 5000}, {'0', true, 5000}, {'n', true, 5000}},
                 5000,
                 {},
                 1},
        JoinCase{"EscWithNoAnswerAwaited", {{kEsc, false, 0}}, 0, {kEsc}, 0},
        JoinCase{"EscHeldJustShortOfTheLimit", {{kEsc, true, 0}}, kLimitMs - 1, {}, 0},
        JoinCase{"EscThatNoAnswerFollows", {{kEsc, true, 0}}, kLimitMs, {kEsc}, 0},
        JoinCase{
            "EscBeforeAWholeAnswer", {{kEsc, true, 0}, {kStatusAnswerCode, true, 5}}, 5, {kEsc}, 1},
        JoinCase{"EscBeforeASplitAnswer",
                 {{kEsc, true, 0},
                  {kEsc, true, 5},
                  {'[', true, 200},
                  {'0', true, 200},
                  {'n', true, 200}},
                 200,
                 {kEsc},
                 1},
        JoinCase{"EscThenAKey", {{kEsc, true, 0}, {'x', true, 5}}, 5, {kEsc, 'x'}, 0},
        JoinCase{"EscThenAnotherSequence",
                 {{kEsc, true, 0}, {'[', true, 5}, {'A', true, 5}},
                 5,
                 {kEsc, '[', 'A'},
                 0},
        JoinCase{"KeysPassAtOnce", {{'a', true, 0}, {'[', true, 0}}, 0, {'a', '['}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brimmel
