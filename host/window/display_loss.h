#pragma once

#include <functional>

namespace brimmel {

// What happens when the connection to the X display breaks (the X server
// ended, a forwarded ssh link dropped): `lost` runs on whichever thread
// found the connection gone, and must end the process there; should it
// return, the process ends with status 1. Xlib's own handler would print
// its message and call exit() under the threads that still use the window,
// the clock and the sound.
void whenDisplayIsLost(std::function<void()> lost);

}  // namespace brimmel
