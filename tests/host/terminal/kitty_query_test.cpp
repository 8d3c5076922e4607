// The answer to the question whether the terminal knows the kitty keyboard
// protocol, read from the bytes as they come.
#include "host/terminal/kitty_query.h"

#include <gtest/gtest.h>

#include <string>

namespace brimmel {
namespace {

// The last field defaults to false, so cases that leave it out still check that no status report
// was seen.
struct AnswerCase {
  const char* name;
  std::string bytes;
  bool complete;
  bool kittyKeyboard;
  std::string otherBytes;
  bool reportsStatus = false;
};

class KittyAnswerReading : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(KittyAnswerReading, TellsWhatTheTerminalSaid) {
  // The reader gets all the bytes so far in one string, which is why the cut-short cases are
  // simply shorter strings.
  const KittyAnswer answer = readKittyAnswer(GetParam().bytes);
  EXPECT_EQ(answer.complete, GetParam().complete);
  EXPECT_EQ(answer.kittyKeyboard, GetParam().kittyKeyboard);
  EXPECT_EQ(answer.otherBytes, GetParam().otherBytes);
  EXPECT_EQ(answer.reportsStatus, GetParam().reportsStatus);
}

// The device attributes, ending in "c", complete the answer; a flags answer before them shows the
// protocol is known. Until then a cut-off sequence is held back from the other bytes: "a" and a
// half status report leave only "a". Once complete, everything is typing, so in
// KeysTypedBeforeAndAfter even the trailing "\x1b[?" is passed on, behind "ab", the arrow key and
// "x".
INSTANTIATE_TEST_SUITE_P(
    Answers, KittyAnswerReading,
    ::testing::Values(AnswerCase{"KnowsTheProtocol", "\x1b[?0u\x1b[?62;c", true, true, ""},
                      AnswerCase{"DoesNotKnowIt", "\x1b[?62;22c", true, false, ""},
                      AnswerCase{"NothingYet", "", false, false, ""},
                      AnswerCase{"FlagsButNoAttributesYet", "\x1b[?0u", false, true, ""},
                      AnswerCase{"AttributesCutShort", "\x1b[?0u\x1b[?6", false, true, ""},
                      AnswerCase{"CutAfterEsc", "\x1b", false, false, ""},
                      AnswerCase{"KeysTypedBeforeAndAfter", "ab\x1b[A\x1b[?1;2cx\x1b[?", true,
                                 false, "ab\x1b[Ax\x1b[?"},
                      AnswerCase{"ReportsStatus", "\x1b[?0u\x1b[0n\x1b[?62;c", true, true, "",
                                 true},
                      AnswerCase{"StatusCutShort", "a\x1b[0", false, false, "a", false},
                      // After the attributes, an answer is only typed.
                      AnswerCase{"StatusTooLate", "\x1b[?62;c\x1b[0n", true, false, "\x1b[0n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brimmel
