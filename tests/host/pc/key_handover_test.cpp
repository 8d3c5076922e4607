// Keys that go down before the console takes them, and after it stops.
#include "host/pc/key_handover.h"

#include <gtest/gtest.h>

#include <string>

namespace brimmel {
namespace {

// Writes down every key it is given: a character as itself, a key-down
// notice as "^", Break as "!".
class RecordingSink final : public KeySink {
 public:
  void keyPressed(KeyPress key) override { keys += static_cast<char>(key.code); }
  void keyDownOnly() override { keys += '^'; }
  void breakPressed() override { keys += '!'; }
  std::string keys;
};

// Plays `steps` on a handover: a letter presses that character, "^" and
// "!" as above, "S" starts it with the sink, "X" stops it.
std::string playedThrough(const std::string& steps) {
  KeyHandover handover;
  RecordingSink sink;
  for (const char step : steps) {
    switch (step) {
      case 'S':
        handover.start(sink);
        break;
      case 'X':
        handover.stop();
        break;
      case '^':
        handover.keyDownOnly();
        break;
      case '!':
        handover.breakPressed();
        break;
      default:
        handover.keyPressed(characterKey(static_cast<std::uint8_t>(step)));
        break;
    }
  }
  return sink.keys;
}

TEST(KeyHandover, KeepsKeysUntilStartAndNoneAfterStop) {
  struct Case {
    const char* steps;
    const char* delivered;
  };
  const Case cases[] = {
      {"xS", "x"},        // the key that went down as the window appeared
      {"a^b!S", "a^b!"},  // every kind, in the order they went down
      {"abScd", "abcd"},  // later keys pass straight on
      {"SabXcd", "ab"},   // none after stop
      {"abXS", ""},       // kept keys die with a stop before start
      {"aSXSb", "a"},     // a start after stop changes nothing
      {"S", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(playedThrough(c.steps), c.delivered) << c.steps;
  }
}

TEST(KeyHandover, KeepsAsManyKeysAsItHoldsAndDropsTheRest) {
  const std::string held(KeyHandover::kWaitingKeys, 'k');
  EXPECT_EQ(playedThrough(held + "zzS" + "y"), held + "y");
}

}  // namespace
}  // namespace brimmel
