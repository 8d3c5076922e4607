#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/export/export_writer.h"
#include "host/pc/text_mode_picture.h"

struct GifFileType;

namespace brimmel {

// The pictures as an animated GIF: the text mode's 720 by 400 picture as
// the composer draws it (or each pixel as `scale` by `scale`), the PC's 16
// colours as the palette, and a frame at each change of what shows, the
// blinking cells' and cursor's phases included, each frame only the
// rectangle that changed. Delays count in hundredths of a second, the
// GIF's unit, from the console's time 0: each change goes to the nearest
// hundredth of its time, so the rounding never adds up and the delays sum
// to the end's time within half a hundredth. Changes that fall on the same
// hundredth make one frame, the last of them, as the earlier would show for
// no time at all. Played once, the GIF stays on the last picture.
class GifWriter final : public ExportWriter {
 public:
  // Opens `path` for writing; throws ExportError when it cannot.
  GifWriter(const std::string& path, int scale);
  ~GifWriter() override;
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  void picture(Nanos at, const ScreenImage& image) override;
  void finish(Nanos end) override;

  int framesWritten() const { return framesWritten_; }

 private:
  // The blink phases' changes of the picture on show, before `at`.
  void blinkUntil(Nanos at);
  void show(const ScreenImage& image, Nanos at);
  // Writes the frame in waiting, shown for `delay` hundredths.
  void writeFrame(std::int64_t delay);
  void writeRectangle(int left, int top, int width, int height, int delay);
  void check(int status);

  std::string path_;
  int scale_;
  GifFileType* gif_ = nullptr;

  std::optional<ScreenImage> image_;  // on show, with its phases
  BlinkPhases phases_;
  Nanos firstShown_ = 0;
  Nanos lastChange_ = 0;
  std::vector<std::uint32_t> pixels_;  // the composer's picture of image_

  // Palette numbers, a byte a pixel: what the GIF shows after its last
  // frame, and the frame in waiting, which differs from it only in rows_.
  std::vector<std::uint8_t> written_;
  std::vector<std::uint8_t> waiting_;
  std::bitset<kScreenRows> waitingRows_;
  std::int64_t waitingSince_ = 0;  // hundredths
  std::vector<std::uint8_t> line_;
  int framesWritten_ = 0;
};

}  // namespace brimmel
