/*
 * Runs the program against a simulated clock that moves only inside wait(), with no real sleeping.
 * Scripted keys wait in a queue sorted by time, and each wait jumps to the earliest of the
 * deadline, the next player step and the next key. Pictures and tones can be recorded with their
 * simulated times. A stall, the time limit and the program's end leave as exceptions.
 */
#include "host/virtual/virtual_host.h"

#include <algorithm>

namespace brimmel {

VirtualHost::VirtualHost() {
  for (Cell& cell : startImage_.cells)
    cell = Cell{};
  lastShown_ = startImage_;
}

Platform VirtualHost::platform() {
  return Platform{*this, *this, *this, *this, *this, *this};
}

// Rounds to the nearest whole period, a half going up: a span of 1.5 periods gives 2. The products
// are formed in WideInt before the division, so nothing is lost to early rounding.
std::int64_t VirtualHost::periodsIn(Nanos span) {
  const WideInt scaled = static_cast<WideInt>(span) * kTimerHz;
  const WideInt period = static_cast<WideInt>(kTimerCyclesPerPeriod) * 1'000'000'000;
  return static_cast<std::int64_t>((scaled + period / 2) / period);
}

// Keeps the script sorted by time, as deliverDueKeys() and advanceTo() look only at its front.
void VirtualHost::schedule(ScriptedEvent event) {
  // Events at the same time keep the order in which they were scripted.
  auto later = std::upper_bound(script_.begin(), script_.end(), event.at,
                                [](Nanos at, const ScriptedEvent& e) { return at < e.at; });
  script_.insert(later, event);
}

void VirtualHost::pressAt(Nanos at, KeyPress key) {
  schedule({at, EventKind::press, key});
}

void VirtualHost::typeAt(Nanos at, std::string_view text) {
  for (char c : text)
    pressAt(at, characterKey(static_cast<std::uint8_t>(c)));
}

void VirtualHost::keyDownOnlyAt(Nanos at) {
  schedule({at, EventKind::keyDownOnly, {}});
}

void VirtualHost::breakAt(Nanos at) {
  schedule({at, EventKind::breakKey, {}});
}

void VirtualHost::setStartImage(const ScreenImage& image, bool textMode) {
  startImage_ = image;
  startsInTextMode_ = textMode;
}

void VirtualHost::show(const ScreenImage& image) {
  lastShown_ = image;
  // Only a change from the last recorded frame is kept: A, A, B, A is recorded as A, B, A, each
  // with the time it first appeared.
  if (recordFrames_ && (frames_.empty() || !(frames_.back().image == image))) {
    frames_.push_back(Frame{now_, image});
  }
  // A watcher that returns true is finished and is removed; the others see the next picture too.
  std::erase_if(watchers_, [&](Watcher& watcher) { return watcher(image); });
}

void VirtualHost::setTone(Nanos at, std::uint32_t frequency) {
  if (recordTones_) tones_.push_back(ToneChange{at, frequency});
}

void VirtualHost::startStepping() {
  if (stepping_) return;
  stepping_ = true;
  anchor_ = now_;
  // The first step falls one period after the start. Later ones are counted from anchor_, so
  // rounding does not add up.
  nextStep_ = 1;
}

bool VirtualHost::deliverDueKeys() {
  bool delivered = false;
  while (!script_.empty() && script_.front().at <= now_) {
    const ScriptedEvent event = script_.front();
    // Copied and removed before the sink is called, so the event is used up even without a sink.
    script_.pop_front();
    delivered = true;
    if (sink_ == nullptr) continue;
    switch (event.kind) {
      case EventKind::press:
        sink_->keyPressed(event.key);
        break;
      case EventKind::keyDownOnly:
        sink_->keyDownOnly();
        break;
      case EventKind::breakKey:
        sink_->breakPressed();
        break;
    }
  }
  return delivered;
}

void VirtualHost::advanceTo(Nanos deadline) {
  Nanos next = deadline;
  const Nanos stepTime = anchor_ + periodsToNanos(nextStep_);
  if (stepping_) next = std::min(next, stepTime);
  if (!script_.empty()) next = std::min(next, script_.front().at);
  if (next == kNoDeadline) throw SimulationStalled{};
  if (next > timeLimit_) throw SimulationTimeLimit{};
  // The clock never runs backwards, even for a deadline already past.
  now_ = std::max(now_, next);
  if (stepping_ && now_ == stepTime) {
    // Counted before the call, so the next step is already set while this one runs. A step comes
    // before keys due at the same instant.
    ++nextStep_;
    if (stepper_ != nullptr) stepper_->playerStep(stepTime);
  }
  deliverDueKeys();
}

// May return before the deadline: with a step at 4, a key at 7 and a deadline of 10, the first
// call stops at 4. The lock is taken again on every way out, exceptions included.
void VirtualHost::wait(std::unique_lock<std::mutex>& lock, Nanos deadline) {
  // The steps and keys run on this thread and take the console lock
  // themselves.
  lock.unlock();
  struct Relock {
    std::unique_lock<std::mutex>& lock;
    ~Relock() {
      if (!lock.owns_lock()) lock.lock();
    }
  } relock{lock};
  if (deliverDueKeys()) return;
  advanceTo(deadline);
}

void VirtualHost::end(int status) {
  throw ProgramEnded{status};
}

}  // namespace brimmel
