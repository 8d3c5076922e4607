#include "host/browser/page_recording.h"

#include <utility>
#include <variant>

namespace brimmel {

PageRecording::PageRecording(Console& console, const Platform& platform,
                             const std::optional<std::string>& watch, ReplayEnded replayEnded)
    : console_(console),
      clock_(platform.clock),
      process_(platform.process),
      replayEnded_(std::move(replayEnded)) {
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
    feed_.emplace(*recording_, console, clock_, static_cast<ReplayEnd*>(this));
  } else {
    recorder_.emplace(*this, "brimmel page", console, clock_);
  }
  console.watchInput(*this);
}

InputWatch& PageRecording::watch() {
  if (feed_) return *feed_;
  return *recorder_;
}

std::string PageRecording::savedText() const {
  if (ended_ || !recorder_) return text_;
  return text_ + formatEnd(RecordingEnd{"saved", clock_.now(), console_.screen().picturesShown()});
}

void PageRecording::programEnds() {
  // A replay that departs at the end stops from here.
  watch().programEnds();
  ended_ = true;
  if (feed_) replayEnded_("replayed exactly");
}

void PageRecording::stop(const ReplayStopped& why) {
  if (why.departure.empty()) {
    replayEnded_("replayed exactly, up to where the recording ends");
  } else if (why.stoppedFromOutside()) {
    replayEnded_(why.departure + ", exact so far");
  } else {
    replayEnded_("departed from the recording at " + why.departure);
  }
  // The game stands where it stopped, its picture kept.
  process_.end(0);
  __builtin_unreachable();  // a virtual call's [[noreturn]] does not reach the caller
}

std::string recordingRefusal(std::string_view name, std::string_view text) {
  const auto read = readRecording(text);
  const auto* error = std::get_if<RecordingError>(&read);
  return error ? error->describe(name) : "";
}

}  // namespace brimmel
