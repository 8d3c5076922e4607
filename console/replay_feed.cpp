/*
 * Plays a recording back into a live console and checks that the game behaves as it did. The
 * entries are split by kind into three lists, each with an index that moves only forward, and
 * look_ ties them to the look the game is at. The start of a look hands over input left from
 * earlier looks and compares a checkpoint; while a look waits, its own input is dealt out by
 * console time; the program's end uses up the final checkpoint. Just the head of each list is
 * examined, so stamps must be in order. Any disagreement leaves through stop, which does not
 * return.
 */
#include "console/replay_feed.h"

#include <variant>

namespace brimmel {

ReplayFeed::ReplayFeed(const Recording& recording, Console& console, Clock& clock, ReplayEnd* end)
    : recording_(recording), console_(console), clock_(clock), end_(end) {
  for (const RecordingEntry& entry : recording.entries) {
    if (const auto* input = std::get_if<RecordedInput>(&entry)) inputs_.push_back(*input);
    if (const auto* time = std::get_if<RecordedTimeOfDay>(&entry)) times_.push_back(*time);
    if (const auto* check = std::get_if<Checkpoint>(&entry)) checks_.push_back(*check);
  }
  // The program's own end writes one more checkpoint, for programEnds.
  checksDuringPlay_ = checks_.size();
  // With five checkpoints and the end "program", four are compared during play and the fifth is
  // kept for programEnds. The test for zero keeps the unsigned count from wrapping.
  if (recording.end.how == "program" && checksDuringPlay_ > 0) --checksDuringPlay_;
}

void ReplayFeed::giveInput(const RecordedInput& input) {
  console_.keyboard().arriveLocked(input.kind, input.key);
}

void ReplayFeed::stopFromOutside() {
  // Just sets a flag; the stop itself is raised later by stopIfAsked, inside the game's own call.
  console_.changeWatch([this] { stopAsked_ = true; });
}

void ReplayFeed::stopIfAsked() {
  // The text must begin with "stopped", because stoppedFromOutside recognises it by that word.
  if (stopAsked_) stop(ReplayStopped{"stopped at look " + std::to_string(look_)});
}

void ReplayFeed::lookBegins(std::uint64_t look) {
  // Set before stopIfAsked, whose message names this look.
  look_ = look;
  stopIfAsked();
  while (nextInput_ < inputs_.size() && inputs_[nextInput_].look < look)
    giveInput(inputs_[nextInput_++]);
  // One checkpoint is compared per look, so a stamp still behind the current look can no longer be
  // met: one for look 10 departs when look 11 begins.
  if (nextCheck_ < checksDuringPlay_ && checks_[nextCheck_].look < look) {
    depart("checkpoint " + std::to_string(checks_[nextCheck_].number) + " at look " +
           std::to_string(checks_[nextCheck_].look) + " was passed by");
  }
  if (nextCheck_ < checksDuringPlay_ && checks_[nextCheck_].look == look)
    compare(checks_[nextCheck_++]);
}

// The host's time is ignored. Each read uses up one recorded time, which must carry the current
// look; depart does not return, so the index below is in range.
LocalTime ReplayFeed::timeOfDay(LocalTime) {
  if (nextTime_ >= times_.size() || times_[nextTime_].look != look_) {
    depart("look " + std::to_string(look_) + " read the time of day, which the recording " +
           (nextTime_ >= times_.size() ? std::string("does not have")
                                       : "has at look " + std::to_string(times_[nextTime_].look)));
  }
  return times_[nextTime_++].time;
}

// False for a recording that ended with "program", since there the game must reach programEnds by
// itself.
bool ReplayFeed::ranOut() const {
  return nextInput_ == inputs_.size() && nextCheck_ == checks_.size() &&
         recording_.end.how != "program";
}

Nanos ReplayFeed::wakeBy(bool onlyInputEnds) {
  // Input for this look comes first; the recorded end of play becomes the deadline only when input
  // and checkpoints are used up.
  if (nextInput_ < inputs_.size() && inputs_[nextInput_].look == look_)
    return inputs_[nextInput_].at;
  if (ranOut()) return recording_.end.timePlayed;
  // The recorded input is used up, or the next is stamped for a later look,
  // which this wait never reaches.
  if (onlyInputEnds)
    depart("the game waits for input that the recording does not have, " + whereNow());
  return kNoDeadline;
}

void ReplayFeed::woke() {
  stopIfAsked();
  const Nanos now = clock_.now();
  // Input due exactly now is included, and several due by now go in together: at time 500, those
  // stamped 400 and 500 are given and 600 waits for a later wake.
  while (nextInput_ < inputs_.size() && inputs_[nextInput_].look == look_ &&
         inputs_[nextInput_].at <= now) {
    giveInput(inputs_[nextInput_++]);
  }
  // A recording ended from outside replays up to where it ended.
  if (ranOut() && now >= recording_.end.timePlayed) stop(ReplayStopped{});
}

void ReplayFeed::programEnds() {
  if (nextCheck_ >= checks_.size()) {
    depart("the program ended at look " + std::to_string(look_) + " after the last checkpoint");
  }
  const Checkpoint& last = checks_[nextCheck_];
  // The checkpoint must carry this look and also be the final one in the list.
  if (last.look != look_ || nextCheck_ + 1 != checks_.size()) {
    depart("the program ended at look " + std::to_string(look_) + ", before checkpoint " +
           std::to_string(last.number) + " at look " + std::to_string(last.look));
  }
  compare(checks_[nextCheck_++]);
  if (recording_.end.how != "program") {
    depart("the program ended; the recording was ended " + recording_.end.how);
  }
}

// Gathers all the differing parts before departing, so one message tells the whole story:
// "checkpoint 3 at look 10: screen, seed differ".
void ReplayFeed::compare(const Checkpoint& expected) {
  const CheckpointState now = console_.checkpointStateLocked();
  const CheckpointState& then = expected.state;
  std::string differs;
  const auto add = [&](bool same, const char* what) {
    if (same) return;
    differs += differs.empty() ? "" : ", ";
    differs += what;
  };
  add(now.screen == then.screen, "screen");
  add(now.cursorRow == then.cursorRow && now.cursorColumn == then.cursorColumn &&
          now.cursorShape == then.cursorShape,
      "cursor");
  add(now.seed == then.seed, "seed");
  add(now.notes == then.notes, "notes");
  if (!differs.empty()) {
    // The part names hold no comma, so one appears just when two or more were joined.
    const bool several = differs.find(',') != std::string::npos;
    depart("checkpoint " + std::to_string(expected.number) + " at look " +
           std::to_string(expected.look) + ": " + differs + (several ? " differ" : " differs"));
  }
  // Reached only when all parts agree, since depart does not return.
  ++checkpointsCompared_;
}

std::string ReplayFeed::whereNow() const {
  const std::string at = "at look " + std::to_string(look_);
  if (nextCheck_ >= checks_.size()) return at + ", after the last checkpoint";
  return at + ", before checkpoint " + std::to_string(checks_[nextCheck_].number) + " at look " +
         std::to_string(checks_[nextCheck_].look);
}

void ReplayFeed::depart(const std::string& what) {
  stop(ReplayStopped{what});
}

void ReplayFeed::stop(const ReplayStopped& why) {
  // A given ReplayEnd never returns from here, so the throw serves the hosts that passed none.
  if (end_ != nullptr) end_->stop(why);
  throw why;
}

}  // namespace brimmel
