#pragma once

#include <cstdint>
#include <optional>

#include "console/music_player.h"
#include "console/note_queue.h"

namespace brimmel {

// The arithmetic of notes: pitches, lengths in units of nominally 1/400 s,
// and the queue entries a note or pause becomes.

// The whole-hertz pitch of `semitone` (0 C to 11 B) in `octave` (0 to 6).
std::uint16_t noteFrequency(int octave, int semitone);

// A note of length `length` (1 whole, 4 quarter, ... 64) at `tempo` quarter
// notes a minute, in units.
std::uint32_t noteUnits(int tempo, int length);

// An entry of `units` units lasts units + units/2 periods, at most 65,535.
std::uint16_t unitsToPeriods(std::uint32_t units);

// A note's sound part, and the silent gap its articulation puts after it
// (none when the gap would be 0 units).
struct NoteEntries {
  QueueEntry sound;
  std::optional<QueueEntry> gap;
};
NoteEntries noteEntries(std::uint16_t frequency, std::uint32_t units, Articulation articulation);

// A pause: one counted silent entry of its full length.
QueueEntry pauseEntry(std::uint32_t units);

}  // namespace brimmel
