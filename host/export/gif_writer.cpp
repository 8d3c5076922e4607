#include "host/export/gif_writer.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "host/pc/blink_timing.h"
#include "host/pc/glyph_font.h"
#include "host/pc/vga_palette.h"

namespace brimmel {
namespace {

constexpr int kPaletteBits = 4;
// The longest delay one frame can carry, in hundredths.
constexpr std::int64_t kLongestDelay = 65'535;

// The hundredth of a second nearest to `at`.
std::int64_t hundredthsOf(Nanos at) {
  constexpr Nanos kHundredth = 10'000'000;
  return (at + kHundredth / 2) / kHundredth;
}

// The palette numbers of the composer's colours, by the levels of their red,
// green and blue: every one of the 16 has each at 0x00, 0x55, 0xAA or 0xFF,
// a quarter step apart, so two bits a component tell them all apart.
constexpr int levelsIndex(std::uint32_t rgb) {
  return static_cast<int>(((rgb >> 16) & 0xFF) / 0x55 * 16 + ((rgb >> 8) & 0xFF) / 0x55 * 4 +
                          (rgb & 0xFF) / 0x55);
}
constexpr std::array<std::uint8_t, 64> kPaletteNumberByLevels = [] {
  std::array<std::uint8_t, 64> numbers{};
  for (std::size_t i = 0; i < kVgaPalette.size(); ++i)
    numbers[static_cast<std::size_t>(levelsIndex(kVgaPalette[i]))] = static_cast<std::uint8_t>(i);
  return numbers;
}();

constexpr bool levelsTellThePaletteApart() {
  for (std::size_t i = 0; i < kVgaPalette.size(); ++i) {
    if (kPaletteNumberByLevels[static_cast<std::size_t>(levelsIndex(kVgaPalette[i]))] != i)
      return false;
  }
  return true;
}
static_assert(levelsTellThePaletteApart());

std::uint8_t paletteNumberOf(std::uint32_t rgb) {
  return kPaletteNumberByLevels[static_cast<std::size_t>(levelsIndex(rgb))];
}

}  // namespace

GifWriter::GifWriter(const std::string& path, int scale)
    : path_(path),
      scale_(scale),
      pixels_(static_cast<std::size_t>(kPictureWidth * kPictureHeight)),
      written_(pixels_.size()),
      waiting_(pixels_.size()),
      line_(static_cast<std::size_t>(kPictureWidth * scale)) {
  // Opened here rather than by giflib, which would keep the file to its
  // owner alone: an export is for sharing.
  constexpr mode_t kReadableByAll = 0666;
  const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, kReadableByAll);
  if (descriptor < 0) throw ExportError(path + ": " + std::strerror(errno));
  int error = 0;
  gif_ = EGifOpenFileHandle(descriptor, &error);
  if (gif_ == nullptr) {
    close(descriptor);
    throw ExportError(path + ": " + GifErrorString(error));
  }
  std::array<GifColorType, 1 << kPaletteBits> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = GifColorType{static_cast<GifByteType>(kVgaPalette[i] >> 16),
                              static_cast<GifByteType>(kVgaPalette[i] >> 8),
                              static_cast<GifByteType>(kVgaPalette[i])};
  }
  ColorMapObject* palette = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
  EGifSetGifVersion(gif_, true);
  const int status = EGifPutScreenDesc(gif_, kPictureWidth * scale, kPictureHeight * scale,
                                       kPaletteBits, 0, palette);
  GifFreeMapObject(palette);
  if (status != GIF_OK) {
    const std::string problem = GifErrorString(gif_->Error);
    EGifCloseFile(gif_, nullptr);
    gif_ = nullptr;
    throw ExportError(path + ": " + problem);
  }
}

GifWriter::~GifWriter() {
  if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
}

void GifWriter::picture(Nanos at, const ScreenImage& image) {
  blinkUntil(at);
  if (!image_) firstShown_ = at;
  show(image, at);
}

void GifWriter::finish(Nanos end) {
  // A replay that showed nothing leaves the screen as it started: blank.
  if (!image_) show(ScreenImage{}, 0);
  blinkUntil(end);
  writeFrame(std::max<std::int64_t>(0, hundredthsOf(end) - waitingSince_));
  int error = 0;
  const int status = EGifCloseFile(gif_, &error);
  gif_ = nullptr;
  if (status != GIF_OK) throw ExportError(path_ + ": " + GifErrorString(error));
}

void GifWriter::blinkUntil(Nanos at) {
  if (!image_ || !blinkMatters(*image_)) return;
  using std::chrono::nanoseconds;
  for (;;) {
    const Nanos change =
        firstShown_ + nextBlinkChangeAfter(nanoseconds(lastChange_ - firstShown_)).count();
    if (change >= at) return;
    show(*image_, change);
  }
}

void GifWriter::show(const ScreenImage& image, Nanos at) {
  const BlinkPhases phases = blinkPhasesAt(std::chrono::nanoseconds(at - firstShown_));
  ChangedRows rows;
  if (image_) {
    rows = composeChangedCells(*image_, phases_, image, phases, embeddedGlyphFont(), pixels_);
  } else {
    composePicture(image, embeddedGlyphFont(), phases, pixels_);
    rows.set();
  }
  image_ = image;
  phases_ = phases;
  lastChange_ = at;
  if (rows.none()) return;

  // The frame in waiting began earlier: it is complete. On the same
  // hundredth, this change takes its place.
  const std::int64_t hundredth = hundredthsOf(at);
  if (framesWritten_ > 0 || waitingRows_.any()) {
    if (hundredth > waitingSince_) {
      writeFrame(hundredth - waitingSince_);
      waitingSince_ = hundredth;
    }
  }
  for (int row = 0; row < kScreenRows; ++row) {
    if (!rows[static_cast<std::size_t>(row)]) continue;
    const auto first = static_cast<std::size_t>(row * kCellHeight * kPictureWidth);
    const auto end = first + static_cast<std::size_t>(kCellHeight * kPictureWidth);
    // Runs of one colour are the rule (a glyph's background above all).
    std::uint32_t lastColour = kVgaPalette[0];
    std::uint8_t lastNumber = 0;
    std::transform(pixels_.begin() + static_cast<std::ptrdiff_t>(first),
                   pixels_.begin() + static_cast<std::ptrdiff_t>(end),
                   waiting_.begin() + static_cast<std::ptrdiff_t>(first), [&](std::uint32_t rgb) {
                     if (rgb != lastColour) {
                       lastColour = rgb;
                       lastNumber = paletteNumberOf(rgb);
                     }
                     return lastNumber;
                   });
  }
  waitingRows_ |= rows;
}

void GifWriter::writeFrame(std::int64_t delay) {
  // The rectangle where the frame in waiting differs from what shows; the
  // first frame is the whole picture.
  int top = kPictureHeight;
  int bottom = 0;
  int left = kPictureWidth;
  int right = 0;
  for (int row = 0; row < kScreenRows; ++row) {
    if (framesWritten_ > 0 && !waitingRows_[static_cast<std::size_t>(row)]) continue;
    for (int y = row * kCellHeight; y < (row + 1) * kCellHeight; ++y) {
      const auto start = static_cast<std::ptrdiff_t>(y * kPictureWidth);
      const auto was = written_.begin() + start;
      const auto now = waiting_.begin() + start;
      const auto [firstNew, firstOld] = std::mismatch(now, now + kPictureWidth, was);
      if (framesWritten_ > 0 && firstNew == now + kPictureWidth) continue;
      int last = kPictureWidth;
      while (framesWritten_ > 0 && now[last - 1] == was[last - 1])
        --last;
      top = std::min(top, y);
      bottom = y + 1;
      left = std::min(left, framesWritten_ > 0 ? static_cast<int>(firstNew - now) : 0);
      right = std::max(right, last);
    }
  }
  // Nothing differs after all (the change went back within its hundredth):
  // one pixel as it is carries the delay.
  if (top == kPictureHeight) {
    top = 0;
    bottom = 1;
    left = 0;
    right = 1;
  }
  std::copy(waiting_.begin() + top * kPictureWidth, waiting_.begin() + bottom * kPictureWidth,
            written_.begin() + top * kPictureWidth);
  waitingRows_.reset();
  writeRectangle(left, top, right - left, bottom - top,
                 static_cast<int>(std::min(delay, kLongestDelay)));
  // Longer than a frame can stand: one pixel again for the rest.
  for (delay -= kLongestDelay; delay > 0; delay -= kLongestDelay)
    writeRectangle(0, 0, 1, 1, static_cast<int>(std::min(delay, kLongestDelay)));
}

void GifWriter::writeRectangle(int left, int top, int width, int height, int delay) {
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.DelayTime = delay;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension));
  check(EGifPutImageDesc(gif_, left * scale_, top * scale_, width * scale_, height * scale_, false,
                         nullptr));
  for (int y = top; y < top + height; ++y) {
    const std::uint8_t* source = written_.data() + y * kPictureWidth + left;
    if (scale_ == 1) {
      std::copy(source, source + width, line_.begin());
    } else {
      GifPixelType* out = line_.data();
      for (int x = 0; x < width; ++x)
        out = std::fill_n(out, scale_, source[x]);
    }
    for (int copy = 0; copy < scale_; ++copy)
      check(EGifPutLine(gif_, line_.data(), width * scale_));
  }
  ++framesWritten_;
}

void GifWriter::check(int status) {
  if (status != GIF_OK) throw ExportError(path_ + ": " + GifErrorString(gif_->Error));
}

}  // namespace brimmel
