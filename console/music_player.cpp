#include "console/music_player.h"

#include <algorithm>
#include <cmath>

#include "console/music_notation.h"
#include "console/music_string.h"
#include "console/stops.h"

namespace brimmel {

MusicPlayer::MusicPlayer(NoteQueue& queue, ConsoleSync& sync, Stops& stops)
    : queue_(queue), sync_(sync), stops_(stops) {}

void MusicPlayer::playMusic(std::string_view musicString) {
  bool breakPending = false;
  {
    auto lock = sync_.lock();
    sync_.beginLook();
    breakPending = sync_.breakPending();
  }
  if (breakPending) stops_.breakStop();

  bool appended = false;
  const EntrySink append = [this, &appended](const QueueEntry& entry) {
    if (!queue_.appendEntry(entry, true)) stops_.breakStop();
    appended = true;
  };
  // A fault stops here, before the player is started: what the string queued
  // sounds only if the player already runs or a full queue started it.
  if (!readMusicString(musicString, settings_, append)) stops_.errorStop("playMusic");

  if (appended) queue_.startPlayer();
  if (settings_.mode == MusicMode::Background) return;
  if (!queue_.waitWhileBusy()) stops_.breakStop();
}

void MusicPlayer::playTone(std::int16_t frequency, float durationTicks) {
  {
    // A foreground tone sees a stop request while it waits.
    auto lock = sync_.lock();
    sync_.beginLook();
  }
  if (std::isnan(durationTicks) || std::signbit(durationTicks)) stops_.errorStop("playTone");
  if (durationTicks == 0) {
    queue_.stopAllSound();
    return;
  }
  // Whole ticks and units, halves rounded to even; a float times 22 is exact
  // in a double.
  const double ticks = durationTicks;
  if (std::nearbyint(ticks) >= 65'536) stops_.errorStop("playTone");
  const double units = std::min(std::nearbyint(ticks * 22), 65'535.0);
  if (units == 0) return;

  // The tone waits only for what was queued before it, never for itself.
  if (settings_.mode == MusicMode::Foreground && !queue_.waitWhileBusy()) stops_.breakStop();
  if (frequency < 0 || (frequency > 0 && frequency < 37)) stops_.errorStop("playTone");
  const QueueEntry tone{.counted = true,
                        .periods = unitsToPeriods(static_cast<std::uint32_t>(units)),
                        .frequency = static_cast<std::uint16_t>(frequency)};
  // A full queue is waited for without testing for a stop request.
  (void)queue_.appendEntry(tone, false);
  queue_.startPlayer();
}

}  // namespace brimmel
