#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "host/clock.h"
#include "host/sound.h"
#include "host/sound/tone_renderer.h"
#include "host/suspendable.h"

namespace brimmel {

// The tone output and the bell through Web Audio: the page's AudioWorklet
// plays the blocks of samples that the tone renderer makes here, on the
// page, as the worklet asks for them. Once nothing has sounded for a while
// the worklet plays silence by itself and asks for nothing, so that a quiet
// game costs the page nothing; the next tone or bell wakes it, with a new
// renderer. With the sound off no audio is open and every change is
// dropped, the timing unchanged. While time stands still the page's audio
// is suspended, and the sound goes on where it stood.
class BrowserSound final : public ToneGenerator, public Bell, public Suspendable {
 public:
  // Web Audio asks early and in big blocks: a change must be posted this
  // long before its samples are due. It covers the worklet's block of
  // 1,024 samples (21 ms) and the page's step timer, which runs late and in
  // batches of up to 10 ms (changes came up to 19 ms after their time in
  // headless Chromium); 20 ms was found too short, with tone changes up to
  // 30 ms late.
  static constexpr Nanos kLatency = 60'000'000;
  // Quiet for this many samples, the worklet is left to play silence alone.
  static constexpr int kIdleAfterSamples = ToneRenderer::kSampleRate;

  explicit BrowserSound(Clock& clock) : clock_(clock) {}

  void setTone(Nanos at, std::uint32_t frequency) override;
  void ring() override;

  void suspend() override;
  void resume() override;

  // The page opened its audio or closed it.
  void setOpen(bool open);
  // The page's worklet wants `count` more samples: they are rendered, as
  // floats from -1 to 1, into a buffer that stays valid until the next call.
  const float* render(int count);
  // After a render: nothing sounds any more, and the worklet may idle.
  bool idle() const { return open_ && !renderer_; }

  // How the changes met their samples, summed over the renderers so far.
  ToneRenderer::Arrivals arrivals() const;
  // The longest a change came after its own time on the clock, in ns: what
  // the latency must leave room for beside the worklet's block.
  Nanos worstPostLag() const { return worstPostLag_; }
  // The first kLoggedChanges changes handed to the renderer, for the page's
  // diagnostics.
  static constexpr std::size_t kLoggedChanges = 4096;
  const std::vector<ToneChange>& changesPosted() const { return posted_; }

 private:
  // The renderer to post to, woken anew where the worklet idles.
  ToneRenderer& awake();
  void retire();

  Clock& clock_;
  bool open_ = false;
  bool suspended_ = false;
  std::optional<ToneRenderer> renderer_;
  int quietSamples_ = 0;
  Nanos worstPostLag_ = 0;
  ToneRenderer::Arrivals retired_;  // the arrivals of the renderers before
  std::vector<ToneChange> posted_;
  std::vector<std::int16_t> samples_;
  std::vector<float> floats_;
};

}  // namespace brimmel
