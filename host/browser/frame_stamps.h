#pragma once

#include <cstdint>

#include "host/clock.h"
#include "host/sound/tone_synth.h"

namespace brimmel {

// Where on the page's audio the clock's tone changes belong: each change is
// stamped with the audio frame it sounds on, a latency after the frame
// the audio stood at when the mapping was made, so that the tone
// worklet renders every change on its own frame, with the exact spacing the
// clock gave it, while never asking the page for anything.
//
// The mapping is made at the first change and whenever the audio has just
// started running (it may have stood still, or run on, while the clock
// did neither), or has fallen far behind the clock: then it has stalled
// (it has not started yet, or lost time to the device), and what comes next
// must sound in step with the picture again. Where the audio runs ahead of
// the mapping by more than its frames' own jitter explains, or changes come
// later than the latency covers, the mapping moves only while nothing
// posted still sounds, so that a tune is never bent. Plain data on one
// thread.
class FrameStamps {
 public:
  static constexpr int kSampleRate = ToneSynth::kSampleRate;
  // How far the sound runs behind the clock at first: what a change may
  // take to reach the worklet. It covers the page's step timer, which runs
  // late and in batches of up to 10 ms (changes were posted up to 11 ms
  // after their time in headless Chromium on a quiet machine), and the
  // audio thread rendering a few quanta at a time ahead of what is heard.
  // A whole number of frames.
  static constexpr Nanos kLatency = 30'000'000;
  // Where changes are posted later than that (a busy machine, a browser
  // whose timers run late), the latency grows, at the next quiet, to the
  // latest post so far and this much beside, up to kMostLatency.
  static constexpr Nanos kLagMargin = 15'000'000;
  static constexpr Nanos kMostLatency = 150'000'000;
  // How far the audio may run ahead of the mapping (changes would come
  // late) or behind it (it has stalled) before the mapping moves.
  static constexpr std::int64_t kAheadLimitFrames = kSampleRate * 5 / 1000;
  static constexpr std::int64_t kBehindLimitFrames = kSampleRate * 50 / 1000;

  FrameStamps() = default;

  // The audio (re)started: the next stamp makes the mapping afresh.
  void restart() { mapped_ = false; }

  // How far the sound runs behind the clock now.
  Nanos latency() const { return latency_; }

  // The frame for a tone change to `frequency` at `at`, posted at the
  // clock's time `now` while the audio stands at `frame`. Stamps never go
  // back: nothing is stamped before what was posted before it.
  std::int64_t tone(Nanos at, std::uint32_t frequency, Nanos now, std::int64_t frame);
  // The frame for a beep of the bell rung at `now`.
  std::int64_t bell(Nanos now, std::int64_t frame);

  // Whether everything posted has finished sounding by `frame`.
  bool quietAt(std::int64_t frame) const;

 private:
  std::int64_t place(Nanos at, Nanos now, std::int64_t frame);
  std::int64_t frameOf(Nanos at) const { return anchorFrame_ + nanosToSamples(at - anchorTime_); }

  Nanos latency_ = kLatency;
  Nanos latestPost_ = 0;  // the longest a change was posted after its time
  bool mapped_ = false;
  Nanos anchorTime_ = 0;  // the clock's time that maps to anchorFrame_
  std::int64_t anchorFrame_ = 0;
  std::int64_t lastStamp_ = 0;
  std::uint32_t lastFrequency_ = 0;  // the tone's last change
  std::int64_t bellEnd_ = 0;         // the frame the last beep ends on
};

}  // namespace brimmel
