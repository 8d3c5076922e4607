/*
 * Turns tone changes and bell rings into frame-stamped posts to the page's worklet, using a
 * FrameStamps that exists only while the audio is open. While the audio runs, setTone() goes
 * straight to post(); until then only the latest change is held, and audioRunning(true) posts it.
 * setOpen() clears the running state, so audioRunning(true) has to follow it before anything
 * sounds.
 */
#include "host/browser/browser_sound.h"

#include <algorithm>

#include "host/browser/page_bridge.h"

namespace brimmel {

void BrowserSound::setTone(Nanos at, std::uint32_t frequency) {
  if (!stamps_) return;
  if (!running_) {
    held_ = frequency;
    return;
  }
  post(at, frequency);
}

void BrowserSound::post(Nanos at, std::uint32_t frequency) {
  const Nanos now = clock_.now();
  const auto frame = static_cast<std::int64_t>(brimmel_page_audio_frame());
  const std::int64_t stamp = stamps_->tone(at, frequency, now, frame);
  brimmel_page_audio_post(static_cast<double>(stamp), frequency, 0);
  worstPostLag_ = std::max(worstPostLag_, now - at);
  ++tonesPosted_;
  if (posted_.size() < kLoggedChanges) posted_.push_back({.at = at, .frequency = frequency});
}

void BrowserSound::ring() {
  if (!stamps_ || !running_) return;
  const auto frame = static_cast<std::int64_t>(brimmel_page_audio_frame());
  brimmel_page_audio_post(static_cast<double>(stamps_->bell(clock_.now(), frame)), 0, 1);
}

void BrowserSound::setOpen(bool open) {
  stamps_.reset();
  running_ = false;
  held_.reset();
  if (open) stamps_.emplace();
  // A suspend() that came while no audio was open told the page nothing, so newly opened audio is
  // suspended here.
  if (open && suspended_) brimmel_page_audio_running(0);
}

void BrowserSound::audioRunning(bool running) {
  running_ = running;
  if (!running || !stamps_) return;
  // Must precede the post, so that the held tone is stamped from the frame the audio stands at
  // now.
  stamps_->restart();
  if (held_) post(clock_.now(), *held_);
  held_.reset();
}

void BrowserSound::suspend() {
  suspended_ = true;
  if (stamps_) brimmel_page_audio_running(0);
}

void BrowserSound::resume() {
  suspended_ = false;
  if (stamps_) brimmel_page_audio_running(1);
}

}  // namespace brimmel
