#include "console/music_notation.h"

#include <algorithm>
#include <array>

namespace brimmel {

namespace {

// Octave 6 in hertz: equal temperament with A of octave 2 at 440 Hz.
constexpr std::array<std::uint32_t, 12> kOctaveSix = {4186, 4435, 4699, 4978, 5274, 5588,
                                                      5920, 6272, 6645, 7040, 7459, 7902};
constexpr int kTopOctave = 6;

QueueEntry silence(std::uint32_t units, bool counted) {
  return QueueEntry{.counted = counted, .periods = unitsToPeriods(units), .frequency = 0};
}

}  // namespace

std::uint16_t noteFrequency(int octave, int semitone) {
  const int shift = kTopOctave - octave;
  const std::uint32_t top = kOctaveSix[static_cast<std::size_t>(semitone)];
  if (shift == 0) return static_cast<std::uint16_t>(top);
  // Divided by 2^shift, rounded to the nearest whole hertz with halves up.
  return static_cast<std::uint16_t>((top + (1u << (shift - 1))) >> shift);
}

std::uint32_t noteUnits(int tempo, int length) {
  return 96'000u / static_cast<std::uint32_t>(tempo * length);
}

std::uint16_t unitsToPeriods(std::uint32_t units) {
  return static_cast<std::uint16_t>(std::min<std::uint32_t>(units + units / 2, 65'535));
}

NoteEntries noteEntries(std::uint16_t frequency, std::uint32_t units, Articulation articulation) {
  // The sound part and the gap are each rounded down, so together they may
  // fall a unit or two short of the note's length.
  std::uint32_t sound = units;
  std::uint32_t gap = 0;
  switch (articulation) {
    case Articulation::Legato:
      break;
    case Articulation::Normal:
      sound = 7 * units / 8;
      gap = units / 8;
      break;
    case Articulation::Staccato:
      sound = 3 * units / 4;
      gap = units / 4;
      break;
  }
  NoteEntries entries{.sound = {.counted = true,
                                .periods = unitsToPeriods(std::max<std::uint32_t>(sound, 1)),
                                .frequency = frequency},
                      .gap = std::nullopt};
  if (gap > 0) entries.gap = silence(gap, false);
  return entries;
}

QueueEntry pauseEntry(std::uint32_t units) {
  return silence(units, true);
}

}  // namespace brimmel
