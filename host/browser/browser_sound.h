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
// page, as the worklet asks for them. With the sound off no audio is open
// and every change is dropped, the timing unchanged. While time stands still
// the page's audio is suspended, and the sound goes on where it stood.
class BrowserSound final : public ToneGenerator, public Bell, public Suspendable {
 public:
  // Web Audio asks early and in big blocks: a change must be posted this
  // long before its samples are due. 20 ms was found too short, with tone
  // changes up to 30 ms late.
  static constexpr Nanos kLatency = 50'000'000;

  explicit BrowserSound(Clock& clock) : clock_(clock) {}

  void setTone(Nanos at, std::uint32_t frequency) override;
  void ring() override;

  void suspend() override;
  void resume() override;

  // The page opened its audio (a new renderer, nothing pending) or closed it.
  void setOpen(bool open);
  // The page's worklet wants `count` more samples: they are rendered, as
  // floats from -1 to 1, into a buffer that stays valid until the next call.
  const float* render(int count);

  // The renderer's arrivals, zero while no audio is open.
  ToneRenderer::Arrivals arrivals() const;
  // The first kLoggedChanges changes handed to the renderer, for the page's
  // diagnostics.
  static constexpr std::size_t kLoggedChanges = 4096;
  const std::vector<ToneChange>& changesPosted() const { return posted_; }

 private:
  Clock& clock_;
  std::optional<ToneRenderer> renderer_;
  bool suspended_ = false;
  std::vector<ToneChange> posted_;
  std::vector<std::int16_t> samples_;
  std::vector<float> floats_;
};

}  // namespace brimmel
