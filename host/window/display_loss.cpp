#include "host/window/display_loss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <mutex>

namespace brimmel {
namespace {

std::mutex lostMutex;  // never released once the connection is gone
std::function<void()> lostHandler;

int connectionBroken(Display*) {
  lostMutex.lock();
  if (lostHandler) lostHandler();
  // Xlib ends the process when the handler returns.
  _exit(1);
}

}  // namespace

void whenDisplayIsLost(std::function<void()> lost) {
  std::lock_guard lock(lostMutex);
  lostHandler = std::move(lost);
  XSetIOErrorHandler(connectionBroken);
}

}  // namespace brimmel
