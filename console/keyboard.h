#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/bounded_ring.h"
#include "console/console_sync.h"
#include "console/recording.h"
#include "host/key_sink.h"
#include "host/sound.h"

namespace brimmel {

class Stops;
class TextScreen;

// The pending-key queue, fed by the host's key source from its own thread,
// and the game's three kinds of input: pollKey, waitForKey and readLine.
class Keyboard : public KeySink {
 public:
  // Keys beyond this many pending are dropped.
  static constexpr int kQueueCapacity = 1024;

  Keyboard(ConsoleSync& sync, TextScreen& screen, Bell& bell, Stops& stops);

  // "" when nothing is pending; otherwise the oldest key: one character, or
  // code 0 and the scan code.
  std::string pollKey();

  // Returns at the first key press after the call; takes nothing.
  void waitForKey();

  // Blocks until a key is pending; takes nothing. For a loop whose passes
  // change nothing until a key arrives, so that it need not spin.
  void waitForPendingKey();

  // The line editor: "? ", the edit, the answer (see line_input.cpp).
  std::string readLine();

  [[noreturn]] void endProgram();

  // Empties the pending-key queue.
  void discardPending();

  // Waits for one key press and takes it; for the closing steps of a stop.
  void waitForAnyKeyPress();

  // For line input. Blocks for the next key and takes it; false when a stop
  // request came first.
  bool takeKeyWaiting(KeyPress& key);

  // For line input: takes the pending keys that type characters, oldest
  // first, up to `limit` of them and up to the first key that does not.
  std::string takeTypedRun(std::size_t limit);

  // KeySink, any thread.
  void keyPressed(KeyPress key) override;
  void keyDownOnly() override;
  void breakPressed() override;

  // Input that has come, with the console lock held: what the three calls
  // above do, for a replay that gives recorded input on the game thread.
  void arriveLocked(InputKind kind, KeyPress key);

 private:
  bool takeKeyLocked(KeyPress& key);
  bool pendingLocked() const { return !pending_.empty(); }

  ConsoleSync& sync_;
  TextScreen& screen_;
  Bell& bell_;
  Stops& stops_;
  // Guarded by the console lock.
  BoundedRing<KeyPress, kQueueCapacity> pending_;
  std::uint64_t keyDowns_ = 0;
};

}  // namespace brimmel
