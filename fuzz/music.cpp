// Music strings and tones from arbitrary bytes, played on the simulated clock.
//
// Input: records one after another. '~' and six bytes more is a tone: a
// 16-bit frequency and the bits of a float duration, both little-endian.
// Anything else, up to a newline, is one music string.
//
// Each call must return, run into the time budget, or end the program through
// the error stop with its message on the screen. A break stop, a stalled
// simulation, a crash or undefined behaviour is a finding.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/screen_text.h"
#include "tests/support/virtual_console.h"

namespace {

using brimmel::fuzz::require;
using namespace brimmel;
using testing::VirtualConsole;

// Simulated time per input: enough for several notes, short enough that a
// tune of whole notes at the slowest tempo costs the fuzzer little.
constexpr Nanos kTimeBudget = 5'000'000'000;
// Room for the error stop to finish after the budget, once it has begun.
constexpr Nanos kStopAllowance = 2'000'000'000;
// Later than the pause before the stop takes its key.
constexpr Nanos kKeyAfterStop = 1'000'000'000;
constexpr char kToneMark = '~';
constexpr std::size_t kToneBytes = 6;

void playTone(VirtualConsole& vc, const std::uint8_t* bytes) {
  const auto frequency = static_cast<std::int16_t>(bytes[0] | bytes[1] << 8);
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i)
    bits |= static_cast<std::uint32_t>(bytes[2 + i]) << (8 * i);
  float duration;
  std::memcpy(&duration, &bits, sizeof duration);
  vc.console.music().playTone(frequency, duration);
}

void playAll(VirtualConsole& vc, std::string_view input) {
  while (!input.empty()) {
    if (input.front() == kToneMark && input.size() > kToneBytes) {
      playTone(vc, reinterpret_cast<const std::uint8_t*>(input.data() + 1));
      input.remove_prefix(1 + kToneBytes);
      continue;
    }
    const std::size_t end = input.find('\n');
    vc.console.music().playMusic(input.substr(0, end));
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  VirtualConsole vc;
  VirtualHost& host = vc.host;
  host.recordFrames(false);
  host.recordTones(false);
  host.setTimeLimit(kTimeBudget);
  bool stopShown = false;
  // The stop waits for a key: press one once it asks, after the pause in
  // which it ignores keys, and let it finish even past the budget.
  host.onShow([&](const ScreenImage& image) {
    if (!fuzz::screenShows(image, "Hit any key to return to system")) return false;
    stopShown = true;
    host.setTimeLimit(host.now() + kStopAllowance);
    host.keyDownOnlyAt(host.now() + kKeyAfterStop);
    return true;
  });

  try {
    playAll(vc, std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const SimulationTimeLimit&) {
    require(!stopShown, "the error stop ran out of time");
  } catch (const ProgramEnded& ended) {
    const ScreenImage& screen = vc.screen();
    require(stopShown, "the program ended without asking for a key");
    require(ended.status == 0, "a stop ended with a status other than 0");
    require(fuzz::screenShows(screen, "Illegal function call in brimmel at play"),
            "the program ended without the error message");
    require(!fuzz::screenShows(screen, "*Break*"), "a break stop with no break key");
  } catch (const SimulationStalled&) {
    require(false, "the simulation stalled: a wait nothing could end");
  }
  return 0;
}
