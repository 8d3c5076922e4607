#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "host/browser/frame_stamps.h"
#include "host/clock.h"
#include "host/sound.h"
#include "host/suspendable.h"

namespace brimmel {

// The tone output and the bell through Web Audio: each tone change and
// each ring of the bell is posted to the page's tone worklet, stamped with
// the audio frame it sounds on (FrameStamps), and the worklet renders the
// samples itself. The page does nothing more for the sound. With the sound
// off no audio is open and every change is dropped, the timing unchanged.
// While time stands still the page's audio is suspended, and the sound goes
// on where it stood.
class BrowserSound final : public ToneGenerator, public Bell, public Suspendable {
 public:
  explicit BrowserSound(Clock& clock) : clock_(clock) {}

  void setTone(Nanos at, std::uint32_t frequency) override;
  void ring() override;

  void suspend() override;
  void resume() override;

  // The page opened its audio (its frames counting from 0) or closed it.
  // The sound then runs FrameStamps::kLatency behind the clock, more once
  // changes are posted later than that covers.
  void setOpen(bool open);
  // The page's audio started running, maybe after standing still: its
  // frames and the clock are taken up afresh at the next change.
  void audioStarted();

  // The tone changes posted so far.
  std::uint64_t tonesPosted() const { return tonesPosted_; }
  // The longest a change came after its own time on the clock, in ns: what
  // the latency must leave room for.
  Nanos worstPostLag() const { return worstPostLag_; }
  // The first kLoggedChanges changes posted, for the page's diagnostics.
  static constexpr std::size_t kLoggedChanges = 4096;
  const std::vector<ToneChange>& changesPosted() const { return posted_; }

 private:
  Clock& clock_;
  std::optional<FrameStamps> stamps_;  // while the audio is open
  bool suspended_ = false;
  std::uint64_t tonesPosted_ = 0;
  Nanos worstPostLag_ = 0;
  std::vector<ToneChange> posted_;
};

}  // namespace brimmel
