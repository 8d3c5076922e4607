/*
 * Asks X11, through the native handles SDL gives out, whether a window manager runs, and reads or
 * sets a window's place through SDL. The X11 lookup fails under other video drivers, and each
 * caller then has its own fallback answer. A place read before a move can be handed back later to
 * undo it.
 */
#include "host/window/window_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace brimmel {

namespace {

bool x11InfoOf(SDL_Window* window, SDL_SysWMinfo& info) {
  // SDL checks this version before it fills in the rest, so it must be set first.
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

bool windowManagerLooksAfter(SDL_Window* window) {
  SDL_SysWMinfo info;
  // Without X11 there is no root window to ask, so a manager is assumed.
  if (!x11InfoOf(window, info)) return true;
  // A window manager that follows the desktop's conventions names a window
  // of its own on the root window, for as long as it runs.
  ::Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* value = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &count, &left, &value);
  // A missing property leaves type None and count 0, which gives false.
  const bool named = status == Success && type == XA_WINDOW && count == 1;
  if (value != nullptr) XFree(value);
  return named;
}

unsigned long xWindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  return x11InfoOf(window, info) ? info.info.x11.window : 0;
}

WindowPlace placeOf(SDL_Window* window) {
  WindowPlace place;
  SDL_GetWindowPosition(window, &place.x, &place.y);
  SDL_GetWindowSize(window, &place.width, &place.height);
  return place;
}

void putWindowAt(SDL_Window* window, const WindowPlace& place) {
  SDL_SetWindowPosition(window, place.x, place.y);
  SDL_SetWindowSize(window, place.width, place.height);
}

WindowPlace screenOf(SDL_Window* window) {
  SDL_Rect bounds{0, 0, 0, 0};
  const int index = SDL_GetWindowDisplayIndex(window);
  // With no display index, display 0 is asked; if that fails, the window's present place is
  // returned.
  if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &bounds) != 0) return placeOf(window);
  return WindowPlace{bounds.x, bounds.y, bounds.w, bounds.h};
}

}  // namespace brimmel
