/*
 * Drives a StandstillGate through short scripts of acts and checks what comes out the other side.
 * The fakes (stretches of time, a key sink, a display) write into one log per test, so a
 * comparison covers the order of events across them as well as the events. The table cases send
 * Act lists through the gate's Standstill and KeySink interfaces. The single tests after them
 * cover the display, time added during a standstill, and keys that come before a sink is
 * connected.
 */
#include "host/standstill/standstill_gate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/pc/standstill_words.h"

namespace brimmel {
namespace {

using Log = std::vector<std::string>;

// Something that stands still, writing what is done to it into a shared log.
class LoggedTime final : public Suspendable {
 public:
  // The log is kept by reference, so it has to outlive this object. The name tells several of them
  // apart in the one log.
  LoggedTime(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
  void suspend() override { log_.push_back(name_ + " stops"); }
  void resume() override { log_.push_back(name_ + " goes on"); }

 private:
  std::string name_;
  Log& log_;
};

// The console's keys, logged.
class LoggedKeys final : public KeySink {
 public:
  explicit LoggedKeys(Log& log) : log_(log) {}
  void keyPressed(KeyPress key) override {
    // The code is written as a char, so only printable keys make readable log lines: 'a' gives
    // "key a".
    log_.push_back(std::string("key ") + static_cast<char>(key.code));
  }
  void keyDownOnly() override { log_.push_back("key-down only"); }
  void breakPressed() override { log_.push_back("break"); }

 private:
  Log& log_;
};

// What shows the standstill, logging the title it would show.
class LoggedShown final : public StandstillShown {
 public:
  explicit LoggedShown(Log& log) : log_(log) {}
  // Logging the title instead of the raw reasons checks two things at once: when the gate reports,
  // and which of several reasons the title names.
  void timeStandsStill(StillReasons reasons) override { log_.push_back(gameTitle(reasons)); }

 private:
  Log& log_;
};

// One thing a front end does to the gate.
struct Act {
  // Only hold and release read the reason, and only key reads the character; for the other kinds
  // the defaults are there but unused.
  enum class Kind { hold, release, pause, key, keyDownOnly, breakKey } kind;
  StillReason reason = StillReason::suspended;
  char key = 0;
};
Act hold(StillReason reason) {
  return {Act::Kind::hold, reason};
}
Act release(StillReason reason) {
  return {Act::Kind::release, reason};
}
Act pause() {
  return {Act::Kind::pause};
}
Act key(char c) {
  return {Act::Kind::key, StillReason::suspended, c};
}
Act downOnly() {
  return {Act::Kind::keyDownOnly};
}
Act breakKey() {
  return {Act::Kind::breakKey};
}

// The name becomes the end of the test's name, so it has to be unique in the suite and made of
// characters GoogleTest accepts there, which leaves out spaces and hyphens.
struct GateCase {
  std::string name;
  std::vector<Act> acts;
  Log expected;  // what the sound, the clock and the console saw, in order
};

// The sound is added first, so it stops first; going on runs the other way round, so the sound is
// also the last to go on.
const Log kStop = {"sound stops", "clock stops"};
const Log kGoOn = {"clock goes on", "sound goes on"};

// Puts the parts one after the other: kStop, kGoOn and {"key b"} become five lines.
Log join(std::initializer_list<Log> parts) {
  Log all;
  for (const Log& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

class StandstillGateCases : public ::testing::TestWithParam<GateCase> {};

TEST_P(StandstillGateCases, StopsTimeAndHoldsBackKeys) {
  Log log;
  LoggedTime sound("sound", log);
  LoggedTime clock("clock", log);
  LoggedKeys console(log);
  StandstillGate gate;
  // The order of these two calls matters, since kStop and kGoOn expect the sound to have been
  // added before the clock.
  gate.stops(sound);
  gate.stops(clock);
  gate.connect(console);
  // The acts go through the base interfaces, so the cases show what a caller gets that knows only
  // one side of the gate.
  Standstill& standstill = gate;
  KeySink& keys = gate;
  for (const Act& act : GetParam().acts) {
    switch (act.kind) {
      case Act::Kind::hold:
        standstill.hold(act.reason);
        break;
      case Act::Kind::release:
        standstill.release(act.reason);
        break;
      case Act::Kind::pause:
        standstill.pausePressed();
        break;
      case Act::Kind::key:
        keys.keyPressed(characterKey(static_cast<std::uint8_t>(act.key)));
        break;
      case Act::Kind::keyDownOnly:
        keys.keyDownOnly();
        break;
      case Act::Kind::breakKey:
        keys.breakPressed();
        break;
    }
  }
  // The whole log is compared, so a second stop or a key that should have been dropped fails the
  // case even when the expected lines are all there.
  EXPECT_EQ(log, GetParam().expected);
}

using R = StillReason;

// Time stops with the first reason and goes on when none is left. With hidden and unfocused both
// held, releasing hidden logs nothing and 'a' is still dropped; releasing unfocused logs kGoOn,
// and 'b' passes. A pause differs in that the next key, key-down or break ends it and is used up,
// so pause, 'a', 'b' logs only "key b". When another reason still holds, that key ends the pause
// but time stays stopped.
INSTANTIATE_TEST_SUITE_P(
    Standstill, StandstillGateCases,
    ::testing::Values(
        GateCase{"KeysPassWhileTimeRuns",
                 {key('a'), downOnly(), breakKey()},
                 {"key a", "key-down only", "break"}},
        GateCase{"AReasonStopsTimeAndItsEndLetsItGoOn",
                 {hold(R::hidden), release(R::hidden)},
                 join({kStop, kGoOn})},
        GateCase{"OverlappingReasonsStopTimeOnceUntilTheLastEnds",
                 {hold(R::hidden), hold(R::unfocused), release(R::hidden), key('a'),
                  release(R::unfocused), key('b')},
                 join({kStop, kGoOn, {"key b"}})},
        GateCase{"ASecondHoldAndAReleaseWithoutAHoldDoNothing",
                 {release(R::tooSmall), hold(R::suspended), hold(R::suspended),
                  release(R::tooSmall), release(R::suspended), release(R::suspended)},
                 join({kStop, kGoOn})},
        GateCase{
            "KeysThatGoDownWhileTimeStandsStillAreDropped",
            {hold(R::tooSmall), key('a'), downOnly(), breakKey(), release(R::tooSmall), key('b')},
            join({kStop, kGoOn, {"key b"}})},
        GateCase{"TheKeyAfterPauseEndsItAndIsUsedUp",
                 {pause(), key('a'), key('b')},
                 join({kStop, kGoOn, {"key b"}})},
        GateCase{"AKeyDownOnlyEndsAPauseToo",
                 {pause(), downOnly(), key('b')},
                 join({kStop, kGoOn, {"key b"}})},
        GateCase{"BreakEndsAPauseAndIsUsedUp",
                 {pause(), breakKey(), breakKey()},
                 join({kStop, kGoOn, {"break"}})},
        GateCase{"PauseAgainKeepsThePause",
                 {pause(), pause(), key('a'), key('b')},
                 join({kStop, kGoOn, {"key b"}})},
        GateCase{"AKeyEndsAPauseWhileAnotherReasonStillHolds",
                 {hold(R::hidden), pause(), key('a'), key('b'), release(R::hidden), key('c')},
                 join({kStop, kGoOn, {"key c"}})},
        GateCase{"APauseOutlastsAReasonThatEndsFirst",
                 {pause(), hold(R::suspended), release(R::suspended), key('a'), key('b')},
                 join({kStop, kGoOn, {"key b"}})}),
    [](const auto& info) { return info.param.name; });

// What shows the standstill hears at once what holds, and again after each
// change, never after a hold or release that changes nothing; where several
// reasons hold, the one the player ends soonest speaks.
TEST(StandstillGate, ShowsEachChangeOfWhatHolds) {
  Log log;
  LoggedKeys console(log);
  LoggedShown shown(log);
  StandstillGate gate;
  gate.connect(console);
  gate.hold(StillReason::unfocused);
  // The display comes after the first hold, so the first line, "paused: no keyboard", can only
  // come from showsOn itself.
  gate.showsOn(shown);
  // Unfocused already holds, so this adds no line; neither does the second release below.
  gate.hold(StillReason::unfocused);
  gate.release(StillReason::unfocused);
  gate.release(StillReason::unfocused);
  gate.pausePressed();
  // The set of reasons changes but the pause still speaks, so the same title is logged twice in a
  // row. Reports follow changes of the set, not of the text.
  gate.hold(StillReason::hidden);
  gate.keyPressed(characterKey('a'));  // ends the pause, used up
  gate.release(StillReason::hidden);
  gate.keyPressed(characterKey('b'));
  gate.hold(StillReason::tooSmall);
  // Too small outranks suspended, so its title comes again; only its release brings "suspended"
  // forward.
  gate.hold(StillReason::suspended);
  gate.release(StillReason::tooSmall);
  EXPECT_EQ(log,
            (Log{"The Saga Of Brimmel (paused: no keyboard)", "The Saga Of Brimmel",
                 "The Saga Of Brimmel (paused)", "The Saga Of Brimmel (paused)",
                 "The Saga Of Brimmel (paused: minimised)", "The Saga Of Brimmel", "key b",
                 "The Saga Of Brimmel (paused: too small)",
                 "The Saga Of Brimmel (paused: too small)", "The Saga Of Brimmel (suspended)"}));
}

TEST(StandstillGate, StopsWhatIsAddedWhileTimeStandsStillAtOnce) {
  Log log;
  LoggedTime clock("clock", log);
  StandstillGate gate;
  gate.hold(StillReason::hidden);
  // The clock joins after the hold and must stop right here. Otherwise it would run on through the
  // standstill and then be told to go on without ever having stopped.
  gate.stops(clock);
  gate.release(StillReason::hidden);
  EXPECT_EQ(log, (Log{"clock stops", "clock goes on"}));
}

TEST(StandstillGate, DropsKeysUntilConnected) {
  Log log;
  LoggedKeys console(log);
  StandstillGate gate;
  // With no sink connected this key is lost, not kept for later: after connect the log holds "key
  // b" alone.
  gate.keyPressed(characterKey('a'));
  gate.connect(console);
  gate.keyPressed(characterKey('b'));
  EXPECT_EQ(log, Log{"key b"});
}

}  // namespace
}  // namespace brimmel
