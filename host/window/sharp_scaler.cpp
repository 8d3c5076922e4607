#include "host/window/sharp_scaler.h"

#include <algorithm>
#include <cassert>

#include "host/pc/text_mode_picture.h"

namespace brimmel {
namespace {

// Weights are in 128ths; a blend of two blends is rounded once, down, at the end.
constexpr unsigned kWeightBits = 7;
constexpr unsigned kWhole = 1u << kWeightBits;

// Which picture pixel each of `size` pixels of a nearest-neighbour
// enlargement shows, stepping through the picture in 16.16 fixed point from
// half a step in.
std::vector<int> nearestSources(int pictureSize, int size) {
  const std::uint32_t step = (static_cast<std::uint32_t>(pictureSize) << 16) / size;
  std::vector<int> sources(static_cast<std::size_t>(size));
  std::uint32_t position = step / 2;
  for (int& source : sources) {
    source = static_cast<int>(position >> 16);
    position += step;
  }
  return sources;
}

std::uint32_t channel(std::uint32_t pixel, int shift) {
  return (pixel >> shift) & 0xFF;
}

}  // namespace

std::vector<SharpScaler::Tap> SharpScaler::tapsOf(int pictureSize, int sharpFactor, bool smoothed,
                                                  int outputSize) {
  std::vector<Tap> taps(static_cast<std::size_t>(outputSize));
  if (!smoothed) {
    const std::vector<int> sources = nearestSources(pictureSize, outputSize);
    for (int i = 0; i < outputSize; ++i) {
      const auto source = static_cast<std::uint16_t>(sources[i]);
      taps[i] = {source, source, 0};
    }
    return taps;
  }
  const int enlarged = pictureSize * sharpFactor;
  const std::vector<int> sharp = nearestSources(pictureSize, enlarged);
  const int step = (enlarged << 16) / outputSize;
  // The first output pixel's centre in the enlarged picture, less half a
  // pixel, rounded to the nearest 65536th.
  const int start = static_cast<int>((std::int64_t{step} * 0x8000 + 0x8000) >> 16) - 0x8000;
  for (int i = 0; i < outputSize; ++i) {
    const int position = start + i * step;
    const int index = position >> 16;
    if (position < 0 || index > enlarged - 2) {
      // Beyond the centre of the first or last pixel: that pixel alone.
      const auto edge = static_cast<std::uint16_t>(sharp[position < 0 ? 0 : enlarged - 1]);
      taps[i] = {edge, edge, 0};
      continue;
    }
    taps[i] = {static_cast<std::uint16_t>(sharp[index]), static_cast<std::uint16_t>(sharp[index + 1]),
               static_cast<std::uint8_t>((position >> (16 - kWeightBits)) & (kWhole - 1))};
  }
  return taps;
}

void SharpScaler::setLayout(const PictureLayout& layout, int outputWidth, int outputHeight) {
  layout_ = layout;
  outputWidth_ = outputWidth;
  outputHeight_ = outputHeight;
  firstColumn_ = std::clamp(-layout.x, 0, layout.width);
  endColumn_ = std::clamp(outputWidth - layout.x, firstColumn_, layout.width);
  firstRow_ = std::clamp(-layout.y, 0, layout.height);
  endRow_ = std::clamp(outputHeight - layout.y, firstRow_, layout.height);
  columnTaps_ = tapsOf(kPictureWidth, layout.sharpFactor, layout.smoothed, layout.width);
  rowTaps_ = tapsOf(kPictureHeight, layout.sharpFactor, layout.smoothed, layout.height);
  const std::size_t kept = std::size_t{kPictureHeight} * static_cast<std::size_t>(layout.width);
  rounded_.assign(kept, 0);
  wide_.assign(kept, Wide{});
}

void SharpScaler::pictureRowsChanged(std::span<const std::uint32_t> picture, int first, int end) {
  assert(picture.size() == std::size_t{kPictureWidth} * kPictureHeight);
  for (int row = first; row < end; ++row) {
    const std::uint32_t* source = picture.data() + std::size_t{kPictureWidth} * row;
    const std::size_t keptRow = static_cast<std::size_t>(layout_.width) * row;
    std::uint32_t* rounded = rounded_.data() + keptRow;
    Wide* wide = wide_.data() + keptRow;
    for (int i = firstColumn_; i < endColumn_; ++i) {
      const Tap tap = columnTaps_[i];
      const std::uint32_t left = source[tap.first];
      const std::uint32_t right = source[tap.second];
      const unsigned w1 = tap.weight;
      const unsigned w0 = kWhole - w1;
      const auto blend = [&](int shift) {
        return static_cast<std::uint16_t>(channel(left, shift) * w0 + channel(right, shift) * w1);
      };
      wide[i] = {blend(0), blend(8), blend(16)};
      rounded[i] = (std::uint32_t{wide[i].red} >> kWeightBits) << 16 |
                   (std::uint32_t{wide[i].green} >> kWeightBits) << 8 |
                   (std::uint32_t{wide[i].blue} >> kWeightBits);
    }
  }
}

SharpScaler::Rows SharpScaler::outputRowsReading(int firstPictureRow, int endPictureRow) const {
  // The taps only ever step forwards, so the rows that read a run of
  // picture rows are a run too.
  int first = firstRow_;
  while (first < endRow_ && rowTaps_[first].second < firstPictureRow)
    ++first;
  int end = first;
  while (end < endRow_ && rowTaps_[end].first < endPictureRow)
    ++end;
  return {first + layout_.y, end + layout_.y};
}

void SharpScaler::drawRow(int y, std::span<std::uint32_t> outputRow) const {
  assert(static_cast<int>(outputRow.size()) == outputWidth_);
  const Tap tap = rowTaps_[y - layout_.y];
  std::uint32_t* out = outputRow.data() + layout_.x;
  const std::size_t width = static_cast<std::size_t>(layout_.width);
  if (tap.first == tap.second || tap.weight == 0) {
    const std::uint32_t* kept = rounded_.data() + width * tap.first;
    std::copy(kept + firstColumn_, kept + endColumn_, out + firstColumn_);
    return;
  }
  const Wide* top = wide_.data() + width * tap.first;
  const Wide* bottom = wide_.data() + width * tap.second;
  const unsigned w1 = tap.weight;
  const unsigned w0 = kWhole - w1;
  for (int i = firstColumn_; i < endColumn_; ++i) {
    const auto blend = [&](std::uint16_t Wide::*part) {
      return (top[i].*part * w0 + bottom[i].*part * w1) >> (2 * kWeightBits);
    };
    out[i] = blend(&Wide::red) << 16 | blend(&Wide::green) << 8 | blend(&Wide::blue);
  }
}

}  // namespace brimmel
