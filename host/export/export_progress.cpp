/*
 * Draws a progress bar on one terminal line and words the closing summary. reached decides from
 * the elapsed time whether to draw, and done erases the bar. drawn_ links the two: it tells
 * whether a bar stands on the line.
 */
#include "host/export/export_progress.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace brimmel {
namespace {

constexpr int kBarWidth = 40;
// Back to the start of the line, and the line erased.
constexpr const char* kEraseLine = "\r\x1b[K";

}  // namespace

ExportProgress::ExportProgress(std::function<void(const std::string&)> write, bool terminal,
                               Nanos length, Elapsed elapsed)
    : write_(std::move(write)),
      terminal_(terminal),
      length_(length),
      elapsed_(std::move(elapsed)) {}

void ExportProgress::reached(Nanos at) {
  if (!terminal_) return;
  const Nanos now = elapsed_();
  // The first bar waits only for the quiet time to pass; later ones also keep the redraw interval
  // since lastDrawn_.
  if (now <= kQuietFor || (drawn_ && now - lastDrawn_ < kRedrawEvery)) return;
  drawn_ = true;
  lastDrawn_ = now;
  // A zero length counts as complete, which avoids dividing by it. The clamp keeps filled within 0
  // to 40, so neither string length below goes negative: half way gives 20 of each character.
  const double done = length_ > 0 ? std::clamp(static_cast<double>(at) / length_, 0.0, 1.0) : 1.0;
  const int filled = static_cast<int>(done * kBarWidth);
  char percent[8];
  std::snprintf(percent, sizeof percent, "%3d%%", static_cast<int>(done * 100));
  write_(kEraseLine +
         ("[" + std::string(static_cast<std::size_t>(filled), '#') +
          std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "] ") +
         percent + "  " + playingTime(at) + " of " + playingTime(length_));
}

void ExportProgress::done() {
  if (drawn_) write_(kEraseLine);
  drawn_ = false;
}

std::string playingTime(Nanos time) {
  // 65.2 s is 6'520 hundredths: 6'520 / 6'000 is 1 minute, 65 % 60 is 5 seconds and 20 remain.
  // Minutes run on past 59.
  const long long hundredths = time / 10'000'000;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", hundredths / 6'000, hundredths / 100 % 60,
                hundredths % 100);
  return text;
}

std::string exportSummary(const std::string& path, std::uintmax_t bytes, std::uint64_t pictures,
                          Nanos length) {
  char size[32];
  if (bytes < 1'000) {
    std::snprintf(size, sizeof size, "%ju bytes", bytes);
  } else if (bytes < 1'000'000) {
    std::snprintf(size, sizeof size, "%.1f kB", static_cast<double>(bytes) / 1e3);
  } else {
    std::snprintf(size, sizeof size, "%.1f MB", static_cast<double>(bytes) / 1e6);
  }
  return "brimmel: wrote " + path + ": " + size + ", " + std::to_string(pictures) +
         (pictures == 1 ? " picture, " : " pictures, ") + playingTime(length);
}

}  // namespace brimmel
