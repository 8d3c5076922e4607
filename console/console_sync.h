#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>

#include "console/input_watch.h"
#include "host/clock.h"

namespace brimmel {

// The state that the game thread shares with the clock's and the keyboard's
// threads is guarded by this one lock; the game thread blocks here, and only
// here, until one of them has changed it.
class ConsoleSync {
 public:
  explicit ConsoleSync(Clock& clock) : clock_(clock) {}

  Clock& clock() { return clock_; }
  std::unique_lock<std::mutex> lock() { return std::unique_lock<std::mutex>(mutex_); }

  // Called, without the lock, each time the game is about to block: shows
  // the screen as the game left it. It returns when, while the game is
  // still blocked, it wants to be called again (kNoDeadline for never).
  void setPresenter(std::function<Nanos()> presenter) { presenter_ = std::move(presenter); }

  enum class WaitEnd { ready, breakPending, deadline };
  enum class BreakPolicy { ignore, honour };

  // Game thread, with `lock` held: returns at once when ready() holds;
  // otherwise shows the screen and blocks until ready() holds, a stop request
  // is pending (BreakPolicy::honour) or the clock reaches `deadline`.
  // ready() is tested under the lock after every change that the other
  // threads announce, so no state is missed however late the thread wakes.
  template <class Ready>
  WaitEnd waitUntil(std::unique_lock<std::mutex>& lock, Ready&& ready, BreakPolicy policy,
                    Nanos deadline = kNoDeadline) {
    return wait(lock, ready, policy, deadline, false);
  }

  // As waitUntil with no deadline, for a wait that only input ends: a key
  // wait, a line read's wait for its next key. A replay that has no input
  // for it stops the game here rather than leave it waiting for ever.
  template <class Ready>
  WaitEnd waitForInput(std::unique_lock<std::mutex>& lock, Ready&& ready, BreakPolicy policy) {
    return wait(lock, ready, policy, kNoDeadline, true);
  }

  // Any thread, after changing shared state under the lock.
  void notify() { clock_.notify(); }

  // The Ctrl-Break stop request; guarded by the lock.
  void requestBreak() { breakPending_ = true; }
  bool breakPending() const { return breakPending_; }

  // Wiring, before the game starts: who sees the game's looks at its input.
  void setWatch(InputWatch& watch) { watch_ = &watch; }
  InputWatch* watch() { return watch_; }

  // Game thread, with the lock held: the game looks at its input once more.
  // The looks are counted where the game calls, never per wake of a wait, so
  // the count depends only on what the game did.
  void beginLook() {
    ++looks_;
    if (watch_ != nullptr) watch_->lookBegins(looks_);
  }

  Nanos present() { return presenter_ ? presenter_() : kNoDeadline; }

 private:
  template <class Ready>
  WaitEnd wait(std::unique_lock<std::mutex>& lock, Ready& ready, BreakPolicy policy, Nanos deadline,
               bool onlyInputEnds) {
    bool presented = false;
    Nanos presentAgain = kNoDeadline;
    for (;;) {
      if (ready()) return WaitEnd::ready;
      if (policy == BreakPolicy::honour && breakPending_) return WaitEnd::breakPending;
      const Nanos now = clock_.now();
      if (now >= deadline) return WaitEnd::deadline;
      if (!presented || now >= presentAgain) {
        presented = true;
        lock.unlock();
        presentAgain = present();
        lock.lock();
        continue;
      }
      Nanos wakeBy = std::min(deadline, presentAgain);
      if (watch_ != nullptr) wakeBy = std::min(wakeBy, watch_->wakeBy(onlyInputEnds));
      clock_.wait(lock, wakeBy);
      if (watch_ != nullptr) watch_->woke();
    }
  }

  Clock& clock_;
  std::mutex mutex_;
  std::function<Nanos()> presenter_;
  bool breakPending_ = false;
  InputWatch* watch_ = nullptr;
  std::uint64_t looks_ = 0;
};

}  // namespace brimmel
