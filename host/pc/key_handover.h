#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

#include "host/key_sink.h"

namespace brimmel {

// Stands between a front end and the console's key sink. A key that goes
// down before the console takes keys waits here, in order, as a key pressed
// while a PC program started waited in the keyboard's buffer; start() hands
// the waiting keys over and passes every later key straight on. After
// stop() no key reaches the sink. Any thread.
class KeyHandover final : public KeySink {
 public:
  // More keys than the pending-key queue holds; later ones are dropped, as
  // a full keyboard buffer dropped them.
  static constexpr std::size_t kWaitingKeys = 64;

  void start(KeySink& sink);
  // No key reaches the sink once this has returned.
  void stop();

  void keyPressed(KeyPress key) override;
  void keyDownOnly() override;
  void breakPressed() override;

 private:
  struct Waiting {
    enum class Kind { pressed, downOnly, breakKey } kind;
    KeyPress key;
  };

  // Delivers `key` now, or keeps it for start().
  void take(const Waiting& key);
  // To the sink; mutex_ held.
  void deliver(const Waiting& key);

  std::mutex mutex_;  // held while a key is delivered
  KeySink* sink_ = nullptr;
  bool stopped_ = false;
  std::vector<Waiting> waiting_;
};

}  // namespace brimmel
