#pragma once

#include "host/launch_options.h"

namespace brimmel {

// `brimmel --replay FILE`: plays the recording back in real time in the
// terminal or the window that `options` choose, with its sound, and at the
// end prints how it compared: "brimmel: replayed exactly", or where it
// departed or was stopped. A file that is not a good recording is told on
// standard error before the terminal is touched. Returns only for that
// (status 2); otherwise the process ends with 0 when the replay was exact
// as far as it went, 1 when it departed.
int replayInRealTime(const LaunchOptions& options);

}  // namespace brimmel
