// Where on the screen anything but black is drawn: the smallest rectangle
// that holds every pixel of the root window that is not black, as
// "X Y WIDTH HEIGHT", or "none" on a black screen. A window's picture on an
// otherwise black display shows where it stands and how far it reaches.
// Usage: drawn_area   (on the display that DISPLAY names)
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("drawn_area: cannot open the display\n", stderr);
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, root, &attributes);
  XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) {
    std::fputs("drawn_area: cannot read the screen\n", stderr);
    return 1;
  }
  int left = attributes.width;
  int top = attributes.height;
  int right = -1;
  int bottom = -1;
  for (int y = 0; y < attributes.height; ++y) {
    for (int x = 0; x < attributes.width; ++x) {
      if ((XGetPixel(image, x, y) & 0xFFFFFF) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) {
    std::puts("none");
  } else {
    std::printf("%d %d %d %d\n", left, top, right - left + 1, bottom - top + 1);
  }
  XDestroyImage(image);
  XCloseDisplay(display);
  return 0;
}
