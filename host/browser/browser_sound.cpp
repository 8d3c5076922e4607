/*
 * Renders the game's tones and bell into sample blocks as the page asks for them. setTone and ring
 * get their renderer from awake, which makes one if there is none; a long quiet or a call of
 * setOpen retires it. Its counts then move to retired_, so arrivals can still sum over past
 * renderers.
 */
#include "host/browser/browser_sound.h"

#include <algorithm>
#include <span>

#include "host/browser/page_bridge.h"

namespace brimmel {

ToneRenderer& BrowserSound::awake() {
  if (!renderer_) {
    // The volume is the page's gain after the renderer, so the renderer
    // plays at full volume.
    renderer_.emplace(ToneRenderer::kFullVolume, kLatency);
    quietSamples_ = 0;
    brimmel_page_audio_wake();
  }
  return *renderer_;
}

void BrowserSound::retire() {
  if (!renderer_) return;
  const ToneRenderer::Arrivals& arrivals = renderer_->arrivals();
  retired_.changes += arrivals.changes;
  retired_.late += arrivals.late;
  retired_.worstLateSamples = std::max(retired_.worstLateSamples, arrivals.worstLateSamples);
  renderer_.reset();
}

void BrowserSound::setTone(Nanos at, std::uint32_t frequency) {
  if (!open_) return;
  const ToneChange change{.at = at, .frequency = frequency};
  // A change posted ahead of its time gives a negative lag, which leaves the maximum alone.
  worstPostLag_ = std::max(worstPostLag_, clock_.now() - at);
  awake().post(change);
  if (posted_.size() < kLoggedChanges) posted_.push_back(change);
}

void BrowserSound::ring() {
  if (open_) awake().ringBell();
}

void BrowserSound::setOpen(bool open) {
  retire();
  open_ = open;
  // suspend tells the page nothing while the sound is closed, so audio opened during a standstill
  // is suspended here.
  if (open && suspended_) brimmel_page_audio_running(0);
}

void BrowserSound::suspend() {
  suspended_ = true;
  if (open_) brimmel_page_audio_running(0);
}

void BrowserSound::resume() {
  suspended_ = false;
  if (open_) brimmel_page_audio_running(1);
}

const float* BrowserSound::render(int count) {
  samples_.resize(static_cast<std::size_t>(count));
  floats_.resize(samples_.size());
  if (renderer_) {
    renderer_->render(samples_, clock_.now());
    // Quiet blocks add up and a sounding one starts the count again; a second's worth of samples
    // retires the renderer, after this block is rendered.
    quietSamples_ = renderer_->quiet() ? quietSamples_ + count : 0;
    if (quietSamples_ >= kIdleAfterSamples) retire();
  } else {
    std::fill(samples_.begin(), samples_.end(), std::int16_t{0});
  }
  // 16,384 becomes 0.5 and -32,768 becomes -1.
  for (std::size_t i = 0; i < samples_.size(); ++i)
    floats_[i] = static_cast<float>(samples_[i]) / 32'768.0F;
  return floats_.data();
}

ToneRenderer::Arrivals BrowserSound::arrivals() const {
  ToneRenderer::Arrivals sum = retired_;
  if (renderer_) {
    sum.changes += renderer_->arrivals().changes;
    sum.late += renderer_->arrivals().late;
    sum.worstLateSamples = std::max(sum.worstLateSamples, renderer_->arrivals().worstLateSamples);
  }
  return sum;
}

}  // namespace brimmel
