#include "console/note_queue.h"

namespace brimmel {

NoteQueue::NoteQueue(ConsoleSync& sync, ToneGenerator& toneGenerator)
    : sync_(sync), toneGenerator_(toneGenerator) {}

bool NoteQueue::appendEntry(const QueueEntry& entry, bool honourBreak) {
  auto lock = sync_.lock();
  if (size_ == kCapacity) {
    // Only the player makes room, so it must run while we wait for it.
    startLocked();
    const auto end = sync_.waitUntil(
        lock, [this] { return size_ < kCapacity; },
        honourBreak ? ConsoleSync::BreakPolicy::honour : ConsoleSync::BreakPolicy::ignore);
    if (end != ConsoleSync::WaitEnd::ready) return false;
  }
  ring_[(head_ + size_) % kCapacity] = entry;
  ++size_;
  if (entry.counted) countedWaiting_.store(countedWaiting_.load() + 1);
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
  return countedWaiting_.load() >= 2 || periodsLeft_.load() >= 2;
}

bool NoteQueue::waitWhileBusy() {
  auto lock = sync_.lock();
  if (sync_.breakPending()) return false;
  if (!isBusy()) return true;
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
  toneGenerator_.setTone(sync_.clock().now(), 0);
  head_ = 0;
  size_ = 0;
  stopLocked();
}

void NoteQueue::stopLocked() {
  countedWaiting_.store(0);
  periodsLeft_.store(0);
  running_ = false;
  sync_.clock().stopStepping();
}

void NoteQueue::playerStep(Nanos stepTime) {
  {
    auto lock = sync_.lock();
    // A step the clock had begun just as the player was stopped belongs to
    // the run that ended; it must not touch the next one.
    if (!running_ || stepTime < startedAt_) return;

    const int sizeBefore = size_;
    std::uint16_t left = periodsLeft_.load();
    if (left > 0) periodsLeft_.store(--left);
    if (left == 0) {
      if (size_ == 0) {
        toneGenerator_.setTone(stepTime, 0);
        stopLocked();
      } else {
        const QueueEntry next = ring_[head_];
        head_ = (head_ + 1) % kCapacity;
        --size_;
        if (next.counted) countedWaiting_.store(countedWaiting_.load() - 1);
        periodsLeft_.store(next.periods);
        toneGenerator_.setTone(stepTime, next.frequency);
      }
    }
    const bool notBusy = !isBusy();
    if (notBusy) ++notBusySteps_;
    // The game thread waits only for room in the queue or for a not-busy
    // step; any other step has nothing for it, so it is left asleep.
    if (!notBusy && size_ == sizeBefore) return;
  }
  sync_.notify();
}

int NoteQueue::entriesWaiting() const {
  auto lock = sync_.lock();
  return size_;
}

bool NoteQueue::running() const {
  auto lock = sync_.lock();
  return running_;
}

}  // namespace brimmel
