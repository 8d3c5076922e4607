/*
 * Gives the console one input watch for the whole game: a replay feed where the given text reads
 * as a recording, otherwise a recorder that writes into text_. The constructor makes the choice
 * once, and watch() routes the console's calls to the one that exists.
 */
#include "host/browser/page_recording.h"

#include <utility>
#include <variant>

namespace brimmel {

PageRecording::PageRecording(Console& console, Clock& clock,
                             const std::optional<std::string>& watch, ReplayEnded replayEnded)
    : console_(console), clock_(clock), replayEnded_(std::move(replayEnded)) {
  if (watch) {
    auto read = readRecording(*watch);
    if (auto* recording = std::get_if<Recording>(&read)) {
      recording_ = std::move(*recording);
    } else {
      // The game is played instead, and recorded as ever.
      replayEnded_("in this link is no recording (" +
                   std::get<RecordingError>(read).describe("the link") + ")");
    }
  }
  if (recording_) {
    feed_.emplace(*recording_, console, clock);
  } else {
    recorder_.emplace(*this, "brimmel page", console, clock);
  }
  // Comes last, since watch() needs the feed or the recorder to be in place.
  console.watchInput(*this);
}

InputWatch& PageRecording::watch() {
  if (feed_) return *feed_;
  return *recorder_;
}

std::string PageRecording::savedText() const {
  // A replay or an ended game returns the text as it stands. Otherwise the end line goes on the
  // returned copy only, so recording continues and a later save holds one end line, not two.
  if (ended_ || !recorder_) return text_;
  return text_ + formatEnd(RecordingEnd{"saved", clock_.now(), console_.screen().picturesShown()});
}

void PageRecording::programEnds() {
  // A replay that departs at the end throws from here.
  watch().programEnds();
  ended_ = true;
  if (feed_) replayEnded_("replayed exactly");
}

void PageRecording::replayStopped(const ReplayStopped& stop) {
  replayEnded_(stop.departure.empty() ? "replayed exactly, up to where the recording ends"
                                      : "departed from the recording at " + stop.departure);
}

}  // namespace brimmel
