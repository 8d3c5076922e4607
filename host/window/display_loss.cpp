#include "host/window/display_loss.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace brimmel {
namespace {

std::mutex lostMutex;  // never released once the window is gone
std::function<void(std::string_view)> lostHandler;
XErrorHandler otherErrors = nullptr;  // the handler before ours
std::atomic<unsigned long> watchedWindow{0};

[[noreturn]] void lose(std::string_view what) {
  lostMutex.lock();
  if (lostHandler) lostHandler(what);
  _exit(1);
}

int connectionBroken(Display*) {
  // Xlib ends the process when the handler returns.
  lose("the display went away");
}

// SDL's own checks that expect an error set handlers of their own for the
// moment; what arrives here failed for good. A window destroyed from outside
// fails every later request on it: as a window it is unknown (BadWindow),
// as a picture's target too (BadDrawable).
int requestFailed(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) {
    const unsigned long watched = watchedWindow.load();
    if (watched != 0 && error->resourceid == watched) lose("the window went away");
    return 0;
  }
  return otherErrors != nullptr ? otherErrors(display, error) : 0;
}

}  // namespace

void whenDisplayIsLost(std::function<void(std::string_view what)> lost) {
  std::lock_guard lock(lostMutex);
  lostHandler = std::move(lost);
  // A write into a connection that the X server has closed would end the
  // process by SIGPIPE before Xlib could see the error; ignored, the write
  // fails and Xlib calls connectionBroken. Nothing else here writes where a
  // broken pipe should end the program.
  signal(SIGPIPE, SIG_IGN);
  XSetIOErrorHandler(connectionBroken);
  const XErrorHandler before = XSetErrorHandler(requestFailed);
  if (before != requestFailed) otherErrors = before;
}

void watchWindow(unsigned long window) {
  watchedWindow.store(window);
}

}  // namespace brimmel
