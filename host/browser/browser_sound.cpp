#include "host/browser/browser_sound.h"

#include <span>

#include "host/browser/page_bridge.h"

namespace brimmel {

void BrowserSound::setTone(Nanos at, std::uint32_t frequency) {
  if (!renderer_) return;
  const ToneChange change{.at = at, .frequency = frequency};
  renderer_->post(change);
  if (posted_.size() < kLoggedChanges) posted_.push_back(change);
}

void BrowserSound::ring() {
  if (renderer_) renderer_->ringBell();
}

void BrowserSound::setOpen(bool open) {
  // The volume is the page's gain after the renderer, so the renderer plays
  // at full volume.
  if (open) {
    renderer_.emplace(ToneRenderer::kFullVolume, kLatency);
    if (suspended_) brimmel_page_audio_running(0);
  } else {
    renderer_.reset();
  }
}

void BrowserSound::suspend() {
  suspended_ = true;
  if (renderer_) brimmel_page_audio_running(0);
}

void BrowserSound::resume() {
  suspended_ = false;
  if (renderer_) brimmel_page_audio_running(1);
}

const float* BrowserSound::render(int count) {
  samples_.resize(static_cast<std::size_t>(count));
  floats_.resize(samples_.size());
  if (renderer_) {
    renderer_->render(samples_, clock_.now());
  } else {
    std::fill(samples_.begin(), samples_.end(), std::int16_t{0});
  }
  for (std::size_t i = 0; i < samples_.size(); ++i)
    floats_[i] = static_cast<float>(samples_[i]) / 32'768.0F;
  return floats_.data();
}

ToneRenderer::Arrivals BrowserSound::arrivals() const {
  return renderer_ ? renderer_->arrivals() : ToneRenderer::Arrivals{};
}

}  // namespace brimmel
