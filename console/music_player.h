#pragma once

#include <cstdint>
#include <string_view>

#include "console/note_queue.h"

namespace brimmel {

class Stops;

enum class MusicMode { Foreground, Background };
enum class Articulation { Normal, Legato, Staccato };

// The settings a music string leaves in force for every later one.
struct MusicSettings {
  MusicMode mode = MusicMode::Foreground;
  std::uint8_t tempo = 120;        // quarter notes a minute, 32-255
  std::uint8_t defaultLength = 4;  // 1-64
  std::uint8_t octave = 4;         // 0-6
  Articulation articulation = Articulation::Normal;
};

// Music strings and single tones, turned into note queue entries. Game
// thread only. Every fault is an error stop; a pending stop request found
// while playing is the "*Break*" stop.
class MusicPlayer {
 public:
  MusicPlayer(NoteQueue& queue, ConsoleSync& sync, Stops& stops);

  void playMusic(std::string_view musicString);
  void playTone(std::int16_t frequency, float durationTicks);

  const MusicSettings& settings() const { return settings_; }

 private:
  NoteQueue& queue_;
  ConsoleSync& sync_;
  Stops& stops_;
  MusicSettings settings_;
};

}  // namespace brimmel
