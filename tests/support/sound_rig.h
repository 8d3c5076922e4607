#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "console/console_sync.h"
#include "console/music_player.h"
#include "console/note_queue.h"
#include "host/virtual/virtual_host.h"
#include "tests/support/fakes.h"

namespace brimmel {

inline void PrintTo(const QueueEntry& entry, std::ostream* out) {
  *out << (entry.counted ? "counted " : "gap ") << entry.periods << "p " << entry.frequency << "Hz";
}

}  // namespace brimmel

namespace brimmel::testing {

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
