#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/input_watch.h"
#include "console/recording.h"

namespace brimmel {

// Thrown from inside the game, out of the call that looked, when a replay
// stops before the program ends: at the first departure, or where a
// recording that was ended from outside has nothing left to give.
struct ReplayStopped {
  std::string departure;  // empty when the recording ran out with all agreed

  // Whether the player stopped it (stopFromOutside), exact so far.
  bool stoppedFromOutside() const { return departure.starts_with("stopped"); }
};

// Where a replay stops, for a host that cannot unwind its game by an
// exception (the page, built without them): it ends the program itself, and
// never returns.
class ReplayEnd {
 public:
  virtual ~ReplayEnd() = default;
  [[noreturn]] virtual void stop(const ReplayStopped& why) = 0;
};

// Gives a recording's input to the game at the recorded looks and compares
// its checkpoints, on any host: an input stamped n goes into the keyboard
// just before look n+1 looks, or, while look n waits, at its recorded
// console time; a checkpoint stamped n is compared as look n begins, and the
// last one as the program ends. A key wait or line read for which the
// recording has no input departs at once. The host's own keys must not reach the
// keyboard meanwhile. At the first departure it throws ReplayStopped, or
// hands it to the ReplayEnd where one is given.
class ReplayFeed final : public InputWatch {
 public:
  // `recording` and `end` outlive the feed.
  ReplayFeed(const Recording& recording, Console& console, Clock& clock, ReplayEnd* end = nullptr);

  void lookBegins(std::uint64_t look) override;
  LocalTime timeOfDay(LocalTime fromHost) override;
  // Where a wait that only input ends has no input coming at its look, the
  // game would wait for ever: the replay departs there.
  Nanos wakeBy(bool onlyInputEnds) override;
  void woke() override;
  // Compares the last checkpoint; stops the replay where the game ended
  // other than as recorded.
  void programEnds() override;

  std::size_t checkpointsCompared() const { return checkpointsCompared_; }

  // Any thread: the replay stops at the game's next look or wake, with the
  // departure "stopped at look N".
  void stopFromOutside();

  // Where the game stands against the recording, for a replay that cannot
  // go on: "at look 8, before checkpoint 3 at look 10".
  std::string whereNow() const;

 private:
  void giveInput(const RecordedInput& input);
  void compare(const Checkpoint& expected);
  bool ranOut() const;
  void stopIfAsked();
  [[noreturn]] void depart(const std::string& what);
  [[noreturn]] void stop(const ReplayStopped& why);

  const Recording& recording_;
  Console& console_;
  Clock& clock_;
  ReplayEnd* end_;
  std::vector<RecordedInput> inputs_;
  std::vector<RecordedTimeOfDay> times_;
  std::vector<Checkpoint> checks_;
  std::size_t nextInput_ = 0;
  std::size_t nextTime_ = 0;
  std::size_t nextCheck_ = 0;
  std::size_t checksDuringPlay_ = 0;
  std::size_t checkpointsCompared_ = 0;
  std::uint64_t look_ = 0;
  bool stopAsked_ = false;  // guarded by the console lock
};

}  // namespace brimmel
