#include "host/browser/browser_clock.h"

namespace brimmel {
namespace {

constexpr double kNanosPerMs = 1'000'000;

// The page's time in ns: the timeline's source.
std::int64_t pageNanos(PageTimers& page) {
  return static_cast<std::int64_t>(page.nowMs() * kNanosPerMs);
}

}  // namespace

BrowserClock::BrowserClock(PageTimers& page) : page_(page), timeline_(pageNanos(page)) {}

Nanos BrowserClock::now() {
  return timeline_.at(pageNanos(page_));
}

std::optional<double> BrowserClock::pageMsAt(Nanos at) const {
  const std::optional<std::int64_t> source = timeline_.sourceTimeAt(at);
  if (!source || *source == kNoDeadline) return std::nullopt;
  return static_cast<double>(*source) / kNanosPerMs;
}

void BrowserClock::startStepping() {
  schedule_.start(now());
  scheduleNextStep();
}

void BrowserClock::stopStepping() {
  schedule_.stop();
  scheduleNextStep();
}

void BrowserClock::wait(std::unique_lock<std::mutex>& lock, Nanos deadline) {
  // While the timeline stands still a deadline has no page time yet: the
  // wait lasts until resume() notifies.
  const std::optional<double> until = deadline == kNoDeadline ? std::nullopt : pageMsAt(deadline);
  lock.unlock();
  page_.wait(until.value_or(-1));
  lock.lock();
}

void BrowserClock::notify() {
  page_.wake();
}

void BrowserClock::suspend() {
  timeline_.standStill(pageNanos(page_));
  scheduleNextStep();
}

void BrowserClock::resume() {
  timeline_.goOn(pageNanos(page_));
  scheduleNextStep();
  notify();
}

void BrowserClock::stepsDue() {
  // The time is read once: every step due by it is taken, and a step that
  // falls due meanwhile waits for the next wake.
  const Nanos at = now();
  while (const std::optional<Nanos> due = schedule_.takeDue(at)) {
    stepper_->playerStep(*due);
  }
  schedule_.sleepThrough(stepper_->quietStepsAhead());
  scheduleNextStep();
}

void BrowserClock::scheduleNextStep() {
  const std::optional<Nanos> due = schedule_.nextDue();
  const std::optional<double> at = due ? pageMsAt(*due) : std::nullopt;
  // The batch waits a kStepBatchMs past its first step, so that the steps
  // close behind it (the tone's end and the next tone's start, a step or
  // five after the one that wakes the game) come in the same timer.
  page_.stepAt(at ? *at + kStepBatchMs : -1);
}

}  // namespace brimmel
