// Line input on the console, fed arbitrary keys on the simulated clock.
//
// Input: the first byte is the gap between keys in periods (0 types them all
// at once, as a paste); the rest are keys (see key_bytes.h). Lines are read
// until the keys run out.
//
// Every answer holds at most 255 characters; every picture shown keeps its
// cursor on the screen; the program ends only by the break stop after Ctrl-C
// or Ctrl-Break, with "*Break*" on the screen. Cells outside the grid are
// caught by the bounds-checked library and AddressSanitizer.
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/key_bytes.h"
#include "fuzz/screen_text.h"
#include "tests/support/virtual_console.h"

namespace {

using namespace brimmel;
using brimmel::fuzz::require;

constexpr std::uint8_t kCtrlC = 3;
// Long after the last key: the key press the break stop waits for.
constexpr Nanos kLastKeyPressAfter = 3600LL * 1'000'000'000;

bool cursorOnScreen(const ScreenImage& image) {
  return image.cursorRow >= 1 && image.cursorRow <= kScreenRows && image.cursorColumn >= 1 &&
         image.cursorColumn <= kScreenColumns + 1;
}

// Scripts the keys; true when one of them breaks.
bool scriptKeys(VirtualHost& host, std::span<const std::uint8_t> bytes) {
  const Nanos gap = periodsToNanos(bytes.empty() ? 0 : bytes[0]);
  Nanos at = 0;
  bool breaks = false;
  for (const fuzz::FuzzKey& key : fuzz::keysOf(bytes.empty() ? bytes : bytes.subspan(1))) {
    if (key.isBreak) {
      host.breakAt(at);
    } else {
      host.pressAt(at, key.key);
    }
    breaks = breaks || key.isBreak || key.key == characterKey(kCtrlC);
    at += gap;
  }
  host.keyDownOnlyAt(at + kLastKeyPressAfter);
  return breaks;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  testing::VirtualConsole vc;
  VirtualHost& host = vc.host;
  host.recordFrames(false);
  host.onShow([](const ScreenImage& image) {
    require(cursorOnScreen(image), "a picture with the cursor off the screen");
    return false;
  });
  const bool breaks = scriptKeys(host, {data, size});

  try {
    for (;;) {
      const std::string answer = vc.console.keyboard().readLine();
      require(answer.size() <= 255, "an answer longer than 255 characters");
      require(cursorOnScreen(vc.screen()), "the cursor left the screen");
    }
  } catch (const SimulationStalled&) {
    // The keys ran out while a line was being read.
  } catch (const ProgramEnded& ended) {
    require(breaks, "the program ended without a break key");
    require(ended.status == 0, "the break stop ended with a status other than 0");
    require(fuzz::screenShows(vc.screen(), "*Break*"), "the program ended without showing *Break*");
  }
  require(cursorOnScreen(vc.screen()), "the cursor left the screen");
  return 0;
}
