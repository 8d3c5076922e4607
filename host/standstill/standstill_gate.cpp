/*
 * Keeps the reasons for standing still as bits in one byte and acts on its steps between zero and
 * nonzero: the first reason suspends what was added, the last one gone resumes it. Keys pass
 * through the same lock and the same byte, so a key and a hold cannot cross.
 */
#include "host/standstill/standstill_gate.h"

namespace brimmel {
namespace {

constexpr std::uint8_t bitOf(StillReason reason) {
  return StillReasons::bitOf(reason);
}

}  // namespace

void StandstillGate::stops(Suspendable& time) {
  std::lock_guard lock(mutex_);
  // Only the pointer is kept, so `time` must outlive its use here.
  stopped_.push_back(&time);
  if (reasons_ != 0) time.suspend();
}

void StandstillGate::connect(KeySink& console) {
  std::lock_guard lock(mutex_);
  console_ = &console;
}

void StandstillGate::showsOn(StandstillShown& shown) {
  std::lock_guard lock(mutex_);
  shown_ = &shown;
  shown.timeStandsStill(StillReasons::of(reasons_));
}

void StandstillGate::hold(StillReason reason) {
  std::lock_guard lock(mutex_);
  holdLocked(reason);
}

void StandstillGate::release(StillReason reason) {
  std::lock_guard lock(mutex_);
  releaseLocked(reason);
}

void StandstillGate::pausePressed() {
  // Pressing Pause again while paused changes nothing.
  hold(StillReason::paused);
}

// The Locked methods expect the caller to hold mutex_, which is not recursive; takeKeyLocked
// therefore calls releaseLocked, not release.
void StandstillGate::holdLocked(StillReason reason) {
  if ((reasons_ & bitOf(reason)) != 0) return;
  // Read before the bit is set. Hidden (2) and then paused (16) makes 18: the display hears both,
  // but suspend() runs only for the first.
  const bool wasRunning = reasons_ == 0;
  reasons_ |= bitOf(reason);
  if (shown_ != nullptr) shown_->timeStandsStill(StillReasons::of(reasons_));
  if (!wasRunning) return;
  for (Suspendable* time : stopped_)
    time->suspend();
}

void StandstillGate::releaseLocked(StillReason reason) {
  if ((reasons_ & bitOf(reason)) == 0) return;
  reasons_ &= static_cast<std::uint8_t>(~bitOf(reason));
  if (shown_ != nullptr) shown_->timeStandsStill(StillReasons::of(reasons_));
  // From 18, releasing hidden leaves 16 and time still stands.
  if (reasons_ != 0) return;
  for (auto time = stopped_.rbegin(); time != stopped_.rend(); ++time)
    (*time)->resume();
}

bool StandstillGate::takeKeyLocked() {
  // If another reason holds too, the key ends the pause but time stays stopped.
  if ((reasons_ & bitOf(StillReason::paused)) != 0) {
    releaseLocked(StillReason::paused);
    return false;  // the key that ends the pause is used up
  }
  // Keys refused here are dropped, not kept for later. True also promises a console, so the
  // callers use console_ unchecked.
  return reasons_ == 0 && console_ != nullptr;
}

// The keys go on under the lock, so that none slips past a hold that
// another thread has just made; the console only queues them.
void StandstillGate::keyPressed(KeyPress key) {
  std::lock_guard lock(mutex_);
  if (takeKeyLocked()) console_->keyPressed(key);
}

void StandstillGate::keyDownOnly() {
  std::lock_guard lock(mutex_);
  if (takeKeyLocked()) console_->keyDownOnly();
}

void StandstillGate::breakPressed() {
  std::lock_guard lock(mutex_);
  if (takeKeyLocked()) console_->breakPressed();
}

}  // namespace brimmel
