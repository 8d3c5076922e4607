#include "host/browser/browser_host.h"

#include "host/browser/page_bridge.h"

namespace brimmel {

Platform BrowserHost::platform() {
  return Platform{display_, sound_, sound_, clock_, localTime_, *this};
}

void BrowserHost::end(int) {
  // A page has no exit status: the program stops where it stands.
  ended_ = true;
  clock_.stopStepping();
  sound_.setOpen(false);
  display_.showEnded();
  brimmel_page_ended();
  for (;;)
    brimmel_page_halt();
}

bool BrowserHost::keyDown(const DomKeyDown& down) {
  const PageKey key = decidePageKey(down);
  if (ended_) return !key.browserKeeps;
  switch (key.pcKey.kind) {
    case PcKey::Kind::key:
      standstill_.keyPressed(key.pcKey.key);
      break;
    case PcKey::Kind::keyDownOnly:
    case PcKey::Kind::modifier:
      standstill_.keyDownOnly();
      break;
    case PcKey::Kind::breakKey:
      standstill_.breakPressed();
      break;
    case PcKey::Kind::pause:
      standstill_.pausePressed();
      break;
    case PcKey::Kind::none:
      break;
  }
  return !key.browserKeeps;
}

void BrowserHost::touchKey(KeyPress press) {
  if (!ended_) standstill_.keyPressed(press);
}

void BrowserHost::pageVisible(bool visible) {
  if (visible) {
    standstill_.release(StillReason::hidden);
  } else {
    standstill_.hold(StillReason::hidden);
  }
}

}  // namespace brimmel
