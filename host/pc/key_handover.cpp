/*
 * Every key goes through take(), which under one mutex delivers it, keeps it or drops it,
 * depending on whether start() or stop() has run. stop() is final: a start() after it does
 * nothing.
 */
#include "host/pc/key_handover.h"

namespace brimmel {

void KeyHandover::start(KeySink& sink) {
  std::lock_guard lock(mutex_);
  if (stopped_) return;
  sink_ = &sink;
  // The lock is still held, so a key arriving on another thread cannot overtake the older ones.
  for (const Waiting& waiting : waiting_)
    deliver(waiting);
  waiting_.clear();
  waiting_.shrink_to_fit();
}

void KeyHandover::stop() {
  std::lock_guard lock(mutex_);
  stopped_ = true;
  sink_ = nullptr;
  waiting_.clear();
}

void KeyHandover::keyPressed(KeyPress key) {
  take(Waiting{Waiting::Kind::pressed, key});
}

void KeyHandover::keyDownOnly() {
  take(Waiting{Waiting::Kind::downOnly, {}});
}

void KeyHandover::breakPressed() {
  take(Waiting{Waiting::Kind::breakKey, {}});
}

void KeyHandover::take(const Waiting& key) {
  std::lock_guard lock(mutex_);
  if (stopped_) return;
  if (sink_ != nullptr) {
    // The sink must not call back into this object: mutex_ is held and not recursive.
    deliver(key);
  } else if (waiting_.size() < kWaitingKeys) {
    waiting_.push_back(key);
  }
}

void KeyHandover::deliver(const Waiting& key) {
  switch (key.kind) {
    case Waiting::Kind::pressed:
      sink_->keyPressed(key.key);
      break;
    case Waiting::Kind::downOnly:
      sink_->keyDownOnly();
      break;
    case Waiting::Kind::breakKey:
      sink_->breakPressed();
      break;
  }
}

}  // namespace brimmel
