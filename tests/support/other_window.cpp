// A small X window of another program, for the keyboard focus to go to: it
// opens at the top left corner, named by its argument, and stays until the
// process is killed.
// Usage: other_window NAME   (on the display that DISPLAY names)
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fputs("usage: other_window NAME\n", stderr);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("other_window: cannot open the display\n", stderr);
    return 1;
  }
  const int screen = DefaultScreen(display);
  const Window window =
      XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 40, 40, 0,
                          BlackPixel(display, screen), WhitePixel(display, screen));
  XStoreName(display, window, argv[1]);
  XSelectInput(display, window, KeyPressMask);
  XMapWindow(display, window);
  XFlush(display);
  for (XEvent event;;)
    XNextEvent(display, &event);  // keys typed into it go nowhere
}
