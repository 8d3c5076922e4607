#include "console/note_queue.h"

namespace brimmel {

namespace {
// Stands for a stop of all sound among the entries hashed.
constexpr std::uint8_t kStopMark = 0xFF;
}  // namespace

NoteQueue::NoteQueue(ConsoleSync& sync, ToneGenerator& toneGenerator)
    : sync_(sync), toneGenerator_(toneGenerator) {}

bool NoteQueue::appendEntry(const QueueEntry& entry, bool honourBreak) {
  auto lock = sync_.lock();
  if (entries_.full()) {
    // Only the player makes room, so it must run while we wait for it.
    startLocked();
    const auto end = sync_.waitUntil(
        lock, [this] { return !entries_.full(); },
        honourBreak ? ConsoleSync::BreakPolicy::honour : ConsoleSync::BreakPolicy::ignore);
    if (end != ConsoleSync::WaitEnd::ready) return false;
  }
  entries_.push(entry);
  if (entry.counted) ++countedWaiting_;
  Fnv1a hash(queuedHash_);
  hash.add(entry.counted ? 1 : 0);
  hash.add16(entry.periods);
  hash.add16(entry.frequency);
  queuedHash_ = hash.value();
  return true;
}

void NoteQueue::startPlayer() {
  auto lock = sync_.lock();
  startLocked();
}

void NoteQueue::startLocked() {
  if (running_) return;
  running_ = true;
  startedAt_ = sync_.clock().now();
  sync_.clock().startStepping();
}

bool NoteQueue::isBusy() const {
  auto lock = sync_.lock();
  return isBusyLocked();
}

bool NoteQueue::isBusyLocked() const {
  return countedWaiting_ >= 2 || periodsLeft_ >= 2;
}

bool NoteQueue::waitWhileBusy() {
  auto lock = sync_.lock();
  if (sync_.breakPending()) return false;
  if (!isBusyLocked()) return true;
  // The not-busy state can last a single period and be gone again by the
  // time this thread wakes, so wait for the player to have recorded one
  // rather than for the state itself.
  const std::uint64_t seen = notBusySteps_;
  return sync_.waitUntil(
             lock, [this, seen] { return notBusySteps_ != seen; },
             ConsoleSync::BreakPolicy::honour) == ConsoleSync::WaitEnd::ready;
}

void NoteQueue::stopAllSound() {
  auto lock = sync_.lock();
  Fnv1a hash(queuedHash_);
  hash.add(kStopMark);
  queuedHash_ = hash.value();
  toneGenerator_.setTone(sync_.clock().now(), 0);
  entries_.clear();
  stopLocked();
}

void NoteQueue::stopLocked() {
  countedWaiting_ = 0;
  periodsLeft_ = 0;
  running_ = false;
  sync_.clock().stopStepping();
}

void NoteQueue::playerStep(Nanos stepTime) {
  {
    auto lock = sync_.lock();
    // A step the clock had begun just as the player was stopped belongs to
    // the run that ended; it must not touch the next one.
    if (!running_ || stepTime < startedAt_) return;

    const std::size_t sizeBefore = entries_.size();
    if (periodsLeft_ > 0) --periodsLeft_;
    if (periodsLeft_ == 0) {
      if (entries_.empty()) {
        toneGenerator_.setTone(stepTime, 0);
        stopLocked();
      } else {
        const QueueEntry next = entries_.pop();
        if (next.counted) --countedWaiting_;
        periodsLeft_ = next.periods;
        toneGenerator_.setTone(stepTime, next.frequency);
      }
    }
    const bool notBusy = !isBusyLocked();
    if (notBusy) ++notBusySteps_;
    // The game thread waits only for room in the queue or for a not-busy
    // step; any other step has nothing for it, so it is left asleep.
    if (!notBusy && entries_.size() == sizeBefore) return;
    // Told under the lock, so that whoever next takes it (a game thread that
    // sees the queue stopped and goes away) finds the step done with it.
    sync_.notify();
  }
}

std::int64_t NoteQueue::quietStepsAhead() const {
  auto lock = sync_.lock();
  // A step that leaves 2 or more periods of the entry now playing only
  // counts down: no entry is taken, no tone changes, and the player stays
  // busy, so no one is woken. Appending, the only change the game thread
  // makes while the player runs, does not move the step that takes the next
  // entry.
  if (!running_ || periodsLeft_ < 3) return 0;
  return periodsLeft_ - 2;
}

int NoteQueue::entriesWaiting() const {
  auto lock = sync_.lock();
  return static_cast<int>(entries_.size());
}

bool NoteQueue::running() const {
  auto lock = sync_.lock();
  return running_;
}

}  // namespace brimmel
