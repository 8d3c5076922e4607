/*
 * Converts clock times to audio frames through one anchor, a time paired with its frame, which
 * tone() and bell() share by way of place(). Each call checks whether the anchor still holds,
 * remakes it if not, and only then stamps.
 */
#include "host/browser/frame_stamps.h"

#include <algorithm>

#include "host/sound/square_voice.h"

namespace brimmel {

bool FrameStamps::quietAt(std::int64_t frame) const {
  return (lastFrequency_ == 0 && frame >= lastStamp_ + SquareVoice::kRampSamples) &&
         frame >= bellEnd_;
}

std::int64_t FrameStamps::tone(Nanos at, std::uint32_t frequency, Nanos now, std::int64_t frame) {
  // Placed before lastFrequency_ changes, because quietAt() must judge the tone sounding until
  // now.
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
  latestPost_ = std::max(latestPost_, now - at);
  // A worst lag of 10 ms gives 25, raised to 30 ms; 20 ms gives 35; 200 ms is cut to 150.
  const Nanos wantedLatency = std::clamp(latestPost_ + kLagMargin, kLatency, kMostLatency);
  if (mapped_) {
    // Zero right after anchoring; positive where the audio has gained on the clock, negative where
    // it has lost.
    const std::int64_t ahead = frame + nanosToSamples(latency_) - frameOf(now);
    const bool stalled = ahead < -kBehindLimitFrames;
    const bool tooShort = wantedLatency > latency_;
    if (stalled || ((ahead > kAheadLimitFrames || tooShort) && quietAt(frame))) mapped_ = false;
  }
  if (!mapped_) {
    mapped_ = true;
    latency_ = std::max(latency_, wantedLatency);
    anchorTime_ = now;
    anchorFrame_ = frame + nanosToSamples(latency_);  // where `now` belongs
  }
  // A new anchor may map `at` before an earlier stamp; the maximum keeps the order.
  lastStamp_ = std::max(lastStamp_, frameOf(at));
  return lastStamp_;
}

}  // namespace brimmel
