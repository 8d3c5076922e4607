#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "host/key_sink.h"
#include "host/standstill.h"
#include "host/suspendable.h"

namespace brimmel {

// The one Standstill: keeps which reasons hold, stops what keeps real time
// (the sound, the period clock) when the first begins and lets it go on when
// the last ends. It also stands between the front end and the console's
// keys: a key that goes down while time stands still does not reach the
// console, and the first one after Pause ends the pause and is used up.
//
// Any thread. The gate's lock is taken before any lock of what it stops or
// of the console, and nothing calls back into the gate.
class StandstillGate final : public Standstill, public KeySink {
 public:
  StandstillGate() = default;
  StandstillGate(const StandstillGate&) = delete;
  StandstillGate& operator=(const StandstillGate&) = delete;

  // From now on `time` stands still with time, at once if a reason holds
  // now. What is added stands still in the order added and goes on in the
  // reverse one: the sound before the clock, so that the sound never runs
  // on past a clock that has stopped.
  void stops(Suspendable& time);

  // Where the keys go that time lets through; until then none goes anywhere.
  void connect(KeySink& console);

  // From now on `shown` hears, at once and after each change, which reasons
  // hold. One at a time: a second takes the first one's place.
  void showsOn(StandstillShown& shown);

  void hold(StillReason reason) override;
  void release(StillReason reason) override;
  void pausePressed() override;

  void keyPressed(KeyPress key) override;
  void keyDownOnly() override;
  void breakPressed() override;

 private:
  // With mutex_ held.
  void holdLocked(StillReason reason);
  void releaseLocked(StillReason reason);
  // A key went down: whether it goes on to the console. Ends a pause.
  bool takeKeyLocked();

  std::mutex mutex_;  // guards the four below
  std::vector<Suspendable*> stopped_;
  std::uint8_t reasons_ = 0;  // a bit for each StillReason that holds
  KeySink* console_ = nullptr;
  StandstillShown* shown_ = nullptr;
};

}  // namespace brimmel
