#pragma once

#include <functional>
#include <string_view>

namespace brimmel {

// What happens when the window can no longer be shown: the connection to
// the X display broke (the X server ended, a forwarded ssh link dropped), or
// the window was destroyed from outside (xdotool windowclose, xkill's way,
// which asks the program nothing). `lost` runs on whichever thread found it
// out, with a few words for the player ("the display went away"), and must
// end the process there; should it return, the process ends with status 1.
// Xlib's own handlers would print their message, or a dump of the failed
// request, and call exit() under the threads that still use the window, the
// clock and the sound. Call it before SDL opens the display.
void whenDisplayIsLost(std::function<void(std::string_view what)> lost);

// The X window whose failed requests mean it was destroyed from outside, or
// 0 while there is none. Call it with the window once it is made, and with 0
// before closing it: a request about any other window that is gone (one of
// SDL's own or the window manager's), or about ours while it closes, fails
// harmlessly and is passed over.
void watchWindow(unsigned long window);

}  // namespace brimmel
