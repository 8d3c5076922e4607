#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "console/console_sync.h"
#include "console/music_player.h"
#include "console/note_queue.h"
#include "console/stops.h"
#include "host/key_sink.h"
#include "host/virtual/virtual_host.h"

namespace brimmel {

inline void PrintTo(const QueueEntry& entry, std::ostream* out) {
  *out << (entry.counted ? "counted " : "gap ") << entry.periods << "p " << entry.frequency << "Hz";
}

}  // namespace brimmel

namespace brimmel::testing {

// What a stop would have ended the program with.
struct Stopped {
  enum class Kind { error, breakStop, end };
  Kind kind;
  std::string where;
};

class ThrowingStops final : public Stops {
 public:
  [[noreturn]] void errorStop(std::string_view where) override {
    throw Stopped{Stopped::Kind::error, std::string(where)};
  }
  [[noreturn]] void breakStop() override { throw Stopped{Stopped::Kind::breakStop, {}}; }
  [[noreturn]] void endProgram() override { throw Stopped{Stopped::Kind::end, {}}; }
};

// Ctrl-Break as the keyboard reports it; other keys are of no interest here.
class BreakOnlyKeys final : public KeySink {
 public:
  explicit BreakOnlyKeys(ConsoleSync& sync) : sync_(sync) {}
  void keyPressed(KeyPress) override {}
  void keyDownOnly() override {}
  void breakPressed() override {
    {
      auto lock = sync_.lock();
      sync_.requestBreak();
    }
    sync_.notify();
  }

 private:
  ConsoleSync& sync_;
};

// The note queue and music player on the simulated clock.
struct SoundRig {
  VirtualHost host;
  ConsoleSync sync{host};
  NoteQueue queue{sync, host};
  ThrowingStops stops;
  MusicPlayer music{queue, sync, stops};
  BreakOnlyKeys keys{sync};

  SoundRig() {
    host.attach(queue);
    host.connect(keys);
  }

  Nanos at(std::int64_t periods) const { return periodsToNanos(periods); }

  // Lets simulated time run on to `periods` periods from the start.
  void runUntil(std::int64_t periods) {
    auto lock = sync.lock();
    sync.waitUntil(
        lock, [] { return false; }, ConsoleSync::BreakPolicy::ignore, at(periods));
  }

  // Periods from the start to the time of each tone change.
  std::vector<std::pair<std::int64_t, std::uint32_t>> toneSteps() const {
    std::vector<std::pair<std::int64_t, std::uint32_t>> steps;
    for (const ToneChange& change : host.tones()) {
      steps.emplace_back(VirtualHost::periodsIn(change.at), change.frequency);
    }
    return steps;
  }
};

}  // namespace brimmel::testing
