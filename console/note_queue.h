#pragma once

#include <cstdint>

#include "console/bounded_ring.h"
#include "console/console_sync.h"
#include "console/fnv_hash.h"
#include "host/clock.h"
#include "host/sound.h"

namespace brimmel {

// One timed sound: a note's sound part, a pause or a tone (counted), or the
// silent gap after a note (not counted).
struct QueueEntry {
  bool counted = true;
  std::uint16_t periods = 1;    // 1 to 65,535
  std::uint16_t frequency = 0;  // whole hertz; 0 is silence
  bool operator==(const QueueEntry&) const = default;
};

// The 38-entry note queue and the player that works it off, one playerStep
// per period of the clock, on the tone generator. The game thread appends and
// waits; the clock's thread steps. All of the state below is guarded by the
// console lock, which every public call takes.
class NoteQueue : public PeriodStepper {
 public:
  static constexpr int kCapacity = 38;

  NoteQueue(ConsoleSync& sync, ToneGenerator& toneGenerator);

  // Appends `entry`, first waiting for room while 38 entries wait (starting
  // the player if needed). Returns false, without appending, when
  // `honourBreak` is set and a stop request ended that wait.
  [[nodiscard]] bool appendEntry(const QueueEntry& entry, bool honourBreak);

  // Sets `running`; the first step follows one period later.
  void startPlayer();

  // Busy while 2 or more counted entries wait or 2 or more periods are left
  // of the entry now playing.
  bool isBusy() const;

  // Returns in the first period in which the player is not busy. Returns
  // false when a pending stop request ended the wait instead.
  [[nodiscard]] bool waitWhileBusy();

  // Silence, empty queue, player stopped.
  void stopAllSound();

  void playerStep(Nanos stepTime) override;
  std::int64_t quietStepsAhead() const override;

  // A hash of every entry appended and every stop of all sound since the
  // start: what the game has played, whatever the player has worked off.
  // With the console lock held.
  std::uint32_t queuedHashLocked() const { return queuedHash_; }

  // For tests and measurements.
  int entriesWaiting() const;
  bool running() const;

 private:
  ConsoleSync& sync_;
  ToneGenerator& toneGenerator_;
  BoundedRing<QueueEntry, kCapacity> entries_;
  int countedWaiting_ = 0;
  std::uint16_t periodsLeft_ = 0;  // of the entry now playing
  bool running_ = false;
  Nanos startedAt_ = 0;             // when the player last started
  std::uint64_t notBusySteps_ = 0;  // steps that ended with the player not busy
  std::uint32_t queuedHash_ = Fnv1a::kOffsetBasis;

  // With the console lock held.
  bool isBusyLocked() const;
  void startLocked();
  void stopLocked();
};

}  // namespace brimmel
