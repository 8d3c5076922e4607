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
  // The page's audio runs, or no longer does. Once it runs again (it may
  // have stood still, or run on, while the clock did neither) its frames
  // and the clock are taken up afresh. While it does not run, changes are
  // not posted: a browser may start its audio late (Firefox runs it only
  // once the sound server takes its first samples, 2 s late on one), and
  // what was posted meanwhile would all sound at once when it starts. The
  // tone standing when it starts sounds from then.
  void audioRunning(bool running);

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
  // Posts a change to `frequency` due at `at`, stamped.
  void post(Nanos at, std::uint32_t frequency);

  std::optional<FrameStamps> stamps_;  // while the audio is open
  bool running_ = false;               // the open audio runs
  std::optional<std::uint32_t> held_;  // the last change while it did not
  bool suspended_ = false;
  std::uint64_t tonesPosted_ = 0;
  Nanos worstPostLag_ = 0;
  std::vector<ToneChange> posted_;
};

}  // namespace brimmel
