#include "host/browser/frame_stamps.h"

#include <algorithm>

#include "host/sound/square_voice.h"

namespace brimmel {

bool FrameStamps::quietAt(std::int64_t frame) const {
  return (lastFrequency_ == 0 && frame >= lastStamp_ + SquareVoice::kRampSamples) &&
         frame >= bellEnd_;
}

std::int64_t FrameStamps::tone(Nanos at, std::uint32_t frequency, Nanos now, std::int64_t frame) {
  const std::int64_t stamped = place(at, now, frame);
  lastFrequency_ = frequency;
  return stamped;
}

std::int64_t FrameStamps::bell(Nanos now, std::int64_t frame) {
  const std::int64_t stamped = place(now, now, frame);
  bellEnd_ = stamped + ToneSynth::kBellSamples + SquareVoice::kRampSamples;
  return stamped;
}

std::int64_t FrameStamps::place(Nanos at, Nanos now, std::int64_t frame) {
  const std::int64_t wanted = frame + latencyFrames_;  // where `now` belongs
  if (mapped_) {
    const std::int64_t ahead = wanted - frameOf(now);
    const bool stalled = ahead < -kBehindLimitFrames;
    if (stalled || (ahead > kAheadLimitFrames && quietAt(frame))) mapped_ = false;
  }
  if (!mapped_) {
    mapped_ = true;
    anchorTime_ = now;
    anchorFrame_ = wanted;
  }
  lastStamp_ = std::max(lastStamp_, frameOf(at));
  return lastStamp_;
}

}  // namespace brimmel
