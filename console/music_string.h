#pragma once

#include <functional>
#include <string_view>

#include "console/music_player.h"
#include "console/note_queue.h"

namespace brimmel {

// Receives each queue entry of a music string as soon as its command is read.
using EntrySink = std::function<void(const QueueEntry&)>;

// Reads `musicString` command by command: settings change in `settings` at
// once, and the entries of each note and pause go to `sink` before the next
// command is read. Returns false at the first fault; the commands before it
// have taken effect, the faulty one has not.
[[nodiscard]] bool readMusicString(std::string_view musicString, MusicSettings& settings,
                                   const EntrySink& sink);

}  // namespace brimmel
