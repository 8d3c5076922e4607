#pragma once

#include <cstdint>
#include <functional>

#include "console/console_sync.h"
#include "console/keyboard.h"
#include "console/music_player.h"
#include "console/note_queue.h"
#include "console/pacer.h"
#include "console/stops.h"
#include "console/text_screen.h"
#include "host/platform.h"

namespace brimmel {

// Everything the game calls: the text screen, the keyboard and line input,
// the music player and its note queue. One instance for the whole run, wired
// to one host's platform.
class Console final : private Stops {
 public:
  explicit Console(const Platform& platform);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  TextScreen& screen() { return screen_; }
  Keyboard& keyboard() { return keyboard_; }
  MusicPlayer& music() { return music_; }
  NoteQueue& noteQueue() { return noteQueue_; }

  // Paces a loop that polls the keyboard, the cave's passes: see Pacer.
  Pacer pacer(int passesPerSecond, int passesPerBurst) {
    return Pacer(sync_, passesPerSecond, passesPerBurst);
  }

  // The local time of day, for seeding the random numbers. A look at the
  // input: a recorder keeps it, a replay gives the recorded one.
  LocalTime timeOfDay();

  // Wiring, before the game starts: a recorder or a replay that sees the
  // game's looks at its input (see InputWatch).
  void watchInput(InputWatch& watch) { sync_.setWatch(watch); }

  // Any thread: runs `change` (a change of the watch's own state) under the
  // console lock, then wakes the game thread so that its wait looks again.
  void changeWatch(const std::function<void()>& change) {
    {
      auto lock = sync_.lock();
      change();
    }
    sync_.notify();
  }

  // The game's state that the screen does not show, for checkpoints: its
  // random seed. Game thread; the source lives as long as the game runs.
  void setSeedSource(std::function<std::uint32_t()> seed) { seed_ = std::move(seed); }

  // What a checkpoint holds now: the screen's cells and cursor, the seed,
  // what was queued to play. Game thread, with the console lock held (as
  // every InputWatch call is).
  CheckpointState checkpointStateLocked() const;

  // Where the host's key source delivers key presses.
  KeySink& keySink() { return keyboard_; }

  [[noreturn]] void endProgram() override;

 private:
  [[noreturn]] void errorStop(std::string_view where) override;
  [[noreturn]] void breakStop() override;
  [[noreturn]] void closingSteps();

  Platform platform_;
  std::function<std::uint32_t()> seed_;
  ConsoleSync sync_;
  NoteQueue noteQueue_;
  TextScreen screen_;
  Keyboard keyboard_;
  MusicPlayer music_;
};

}  // namespace brimmel
