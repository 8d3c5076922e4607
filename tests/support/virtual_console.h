#pragma once

// A console wired to the virtual host, for tests that run the real console
// and game code in simulated time.
#include "console/console.h"
#include "host/virtual/virtual_host.h"
#include "tests/support/screen_rows.h"

namespace brimmel::testing {

struct VirtualConsole {
  VirtualHost host;
  Console console{host.platform()};

  VirtualConsole() { host.connect(console.keySink()); }

  const ScreenImage& screen() { return console.screen().image(); }
};

}  // namespace brimmel::testing
