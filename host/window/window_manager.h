#pragma once

struct SDL_Window;

namespace brimmel {

// Where a window stands on the screen and how large it is, in pixels.
struct WindowPlace {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Whether a window manager looks after `window`: one that takes the
// desktop's full screen on and off and puts the window back where it stood.
// On a bare X display nobody does, and SDL's request for full screen goes
// unheard while SDL lays the picture out for the screen's size all the same.
// Outside X (Wayland) the compositor always does.
bool windowManagerLooksAfter(SDL_Window* window);

// The X window that SDL shows `window` in, or 0 outside X.
unsigned long xWindowOf(SDL_Window* window);

// The window's place now, as SDL last heard it.
WindowPlace placeOf(SDL_Window* window);

// Moves and sizes the window to `place`.
void putWindowAt(SDL_Window* window, const WindowPlace& place);

// The place of the whole screen that holds the window.
WindowPlace screenOf(SDL_Window* window);

}  // namespace brimmel
