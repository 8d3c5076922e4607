// The text screen fed arbitrary text and print calls: the bytes choose the
// host's starting picture and cursor, then one call after another with its
// arguments (cursor moves and colours within their ranges, so that no call is
// an error stop). After every call the cursor stands on the screen: row 1-25,
// column 1-81.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "console/console.h"
#include "fuzz/fuzz_check.h"
#include "host/virtual/virtual_host.h"

namespace {

using namespace brimmel;
using brimmel::fuzz::require;

constexpr std::size_t kLongestText = 300;

PrintEnding endingOf(FuzzedDataProvider& bytes) {
  return bytes.PickValueInArray({PrintEnding::none, PrintEnding::nextZone, PrintEnding::lineEnd});
}

// The host's picture at start: a cursor anywhere, even off the grid, and
// maybe another mode than text.
void setStart(VirtualHost& host, FuzzedDataProvider& bytes) {
  ScreenImage start;
  start.cursorRow = bytes.ConsumeIntegral<int>();
  start.cursorColumn = bytes.ConsumeIntegral<int>();
  host.setStartImage(start, bytes.ConsumeBool());
}

void runCall(TextScreen& screen, FuzzedDataProvider& bytes) {
  switch (bytes.ConsumeIntegralInRange(0, 9)) {
    case 0:
      screen.putChar(bytes.ConsumeIntegral<std::uint8_t>());
      break;
    case 1: {
      const std::string text = bytes.ConsumeRandomLengthString(kLongestText);
      screen.printText(text, endingOf(bytes));
      break;
    }
    case 2:
      screen.printSpaces(bytes.ConsumeIntegral<int>());
      break;
    case 3: {
      const float value = bytes.ConsumeFloatingPoint<float>();
      screen.printNumber(value, endingOf(bytes));
      break;
    }
    case 4: {
      const int row = bytes.ConsumeIntegralInRange(1, kScreenRows);
      screen.moveCursor(row, bytes.ConsumeIntegralInRange(1, kScreenColumns));
      break;
    }
    case 5:
      screen.setColour(bytes.ConsumeIntegralInRange(0, 31));
      break;
    case 6:
      screen.newLine();
      break;
    case 7:
      screen.clearScreen();
      break;
    case 8:
      screen.selectTextMode();
      break;
    case 9:
      screen.present();
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider bytes(data, size);
  VirtualHost host;
  host.recordFrames(false);
  setStart(host, bytes);
  Console console(host.platform());
  host.connect(console.keySink());
  TextScreen& screen = console.screen();
  while (bytes.remaining_bytes() > 0) {
    runCall(screen, bytes);
    require(screen.cursorRow() >= 1 && screen.cursorRow() <= kScreenRows,
            "the cursor left the rows");
    require(screen.cursorColumn() >= 1 && screen.cursorColumn() <= kScreenColumns + 1,
            "the cursor left the columns");
  }
  return 0;
}
