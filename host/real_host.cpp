#include "host/real_host.h"

#include <cstdlib>

#include "host/terminal/host_signals.h"

namespace brimmel {

RealHost::SignalsBlocked::SignalsBlocked() {
  blockHostSignals();
}

RealHost::RealHost(const LaunchOptions& options) {
  clock_.emplace();
  sound_.emplace(*clock_, options.mute, options.volume);
}

Platform RealHost::platform() {
  return Platform{terminal_, *sound_, *sound_, *clock_, localTime_, *this};
}

void RealHost::end(int status) {
  // The key thread goes first (it wakes the game through the clock), then the
  // sound (its device thread reads the clock), then the clock.
  terminal_.finish();
  sound_.reset();
  clock_.reset();
  std::exit(status);
}

}  // namespace brimmel
