#include "host/window/sharp_scaler.h"

#include <algorithm>
#include <cassert>
#include <utility>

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

// 0xRRGGBB spread to 16 bits a channel, so that one multiplication weighs
// all three: blue in bits 0 to 15, green 16 to 31, red 32 to 47.
constexpr std::uint64_t lanesOf(std::uint32_t pixel) {
  return (pixel & 0xFF) | (pixel & 0xFF00) << 8 | std::uint64_t{pixel & 0xFF0000} << 16;
}

// The low 8 bits of each lane, back to 0xRRGGBB.
constexpr std::uint32_t pixelOfLanes(std::uint64_t lanes) {
  const std::uint64_t bytes = lanes & 0x000000FF00FF00FF;
  return static_cast<std::uint32_t>((bytes & 0xFF) | (bytes >> 8 & 0xFF00) |
                                    (bytes >> 16 & 0xFF0000));
}

// A 64-bit hash of a picture row, in four lanes of two pixels each.
std::uint64_t hashOf(std::span<const std::uint32_t> row) {
  static_assert(kPictureWidth % 8 == 0);
  assert(row.size() == kPictureWidth);
  constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15;
  std::uint64_t lanes[4] = {1, 2, 3, 4};
  for (std::size_t i = 0; i < kPictureWidth; i += 8) {
    for (std::size_t lane = 0; lane < 4; ++lane) {
      const std::uint64_t pair = row[i + 2 * lane] | std::uint64_t{row[i + 2 * lane + 1]} << 32;
      lanes[lane] = (lanes[lane] ^ pair) * kOdd;
    }
  }
  const std::uint64_t hash = lanes[0] ^ lanes[1] << 1 ^ lanes[2] << 2 ^ lanes[3] << 3;
  return hash ^ hash >> 29;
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
    taps[i] = {static_cast<std::uint16_t>(sharp[index]),
               static_cast<std::uint16_t>(sharp[index + 1]),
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
  kept_.clear();
  keptByHash_.clear();
  keptOfRow_.fill(-1);
  drawnFrom_.assign(rowTaps_.size(), {0, 0});
}

void SharpScaler::pictureRowsChanged(std::span<const std::uint32_t> picture, int first, int end) {
  assert(picture.size() == std::size_t{kPictureWidth} * kPictureHeight);
  const auto sourceRow = [&](int row) {
    return picture.subspan(std::size_t{kPictureWidth} * row, kPictureWidth);
  };
  // Each new row is looked for among the kept ones before any is let go, so
  // that a picture that scrolled finds its rows where they were.
  std::array<std::uint64_t, kPictureHeight> hashes{};
  std::array<int, kPictureHeight> found{};
  for (int row = first; row < end; ++row) {
    hashes[row] = hashOf(sourceRow(row));
    found[row] = find(hashes[row], sourceRow(row));
  }
  for (int row = first; row < end; ++row) {
    const int old = std::exchange(keptOfRow_[row], -1);
    if (old >= 0 && --kept_[old].users == 0) kept_[old].freed = ++releases_;
  }
  // The rows found are taken before any new one may reuse a row let go.
  for (int row = first; row < end; ++row) {
    if (found[row] < 0) continue;
    keptOfRow_[row] = found[row];
    ++kept_[found[row]].users;
  }
  for (int row = first; row < end; ++row) {
    if (found[row] >= 0) continue;
    int index = find(hashes[row], sourceRow(row));  // one made for a row above
    if (index < 0) index = keep(hashes[row], sourceRow(row));
    keptOfRow_[row] = index;
    ++kept_[index].users;
  }
}

int SharpScaler::find(std::uint64_t hash, std::span<const std::uint32_t> source) const {
  const auto it = keptByHash_.find(hash);
  if (it == keptByHash_.end()) return -1;
  const std::vector<std::uint32_t>& kept = kept_[it->second].source;
  return std::equal(kept.begin(), kept.end(), source.begin(), source.end()) ? it->second : -1;
}

int SharpScaler::keep(std::uint64_t hash, std::span<const std::uint32_t> source) {
  // A few rows no longer shown stay kept, in case they come back (a blink,
  // a picture shown again); beyond those the one let go longest ago makes
  // room.
  constexpr int kSpareRows = 32;
  int oldest = -1;
  int spare = 0;
  for (int i = 0; i < static_cast<int>(kept_.size()); ++i) {
    if (kept_[i].users != 0) continue;
    ++spare;
    if (oldest < 0 || kept_[i].freed < kept_[oldest].freed) oldest = i;
  }
  int index = oldest;
  if (spare < kSpareRows) {
    index = static_cast<int>(kept_.size());
    kept_.emplace_back();
  } else if (const auto it = keptByHash_.find(kept_[index].hash);
             it != keptByHash_.end() && it->second == index) {
    keptByHash_.erase(it);
  }
  KeptRow& row = kept_[index];
  row.hash = hash;
  row.made = ++passesMade_;
  row.source.assign(source.begin(), source.end());
  scale(row);
  keptByHash_[hash] = index;
  return index;
}

void SharpScaler::scale(KeptRow& row) const {
  const std::size_t width = static_cast<std::size_t>(layout_.width);
  const std::uint32_t* source = row.source.data();
  row.rounded.resize(width);
  if (!layout_.smoothed) {
    // Sharp only: each output pixel shows one picture pixel, and no two
    // rows are ever blended.
    for (int i = firstColumn_; i < endColumn_; ++i)
      row.rounded[i] = source[columnTaps_[i].first];
    return;
  }
  row.wide.resize(3 * width);
  std::uint16_t* blue = row.wide.data();
  std::uint16_t* green = blue + width;
  std::uint16_t* red = green + width;
  for (int i = firstColumn_; i < endColumn_; ++i) {
    const Tap tap = columnTaps_[i];
    const std::uint64_t w1 = tap.weight;
    const std::uint64_t sum =
        lanesOf(source[tap.first]) * (kWhole - w1) + lanesOf(source[tap.second]) * w1;
    blue[i] = static_cast<std::uint16_t>(sum);
    green[i] = static_cast<std::uint16_t>(sum >> 16);
    red[i] = static_cast<std::uint16_t>(sum >> 32);
    row.rounded[i] = pixelOfLanes(sum >> kWeightBits);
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

bool SharpScaler::drawRow(int y, std::span<std::uint32_t> outputRow) {
  assert(static_cast<int>(outputRow.size()) == outputWidth_);
  const std::size_t layoutRow = static_cast<std::size_t>(y - layout_.y);
  const Tap tap = rowTaps_[layoutRow];
  const int upper = keptOfRow_[tap.first];
  const int lower = keptOfRow_[tap.second];
  assert(upper >= 0 && lower >= 0);
  const std::array<std::uint64_t, 2> from{kept_[upper].made, kept_[lower].made};
  if (from == drawnFrom_[layoutRow]) return false;
  drawnFrom_[layoutRow] = from;
  std::uint32_t* out = outputRow.data() + layout_.x;
  if (upper == lower || tap.weight == 0) {
    const std::vector<std::uint32_t>& rounded = kept_[upper].rounded;
    std::copy(rounded.begin() + firstColumn_, rounded.begin() + endColumn_, out + firstColumn_);
    return true;
  }
  const std::size_t width = static_cast<std::size_t>(layout_.width);
  const std::uint16_t* top = kept_[upper].wide.data();
  const std::uint16_t* bottom = kept_[lower].wide.data();
  const std::uint32_t w1 = tap.weight;
  const std::uint32_t w0 = kWhole - w1;
  const auto blend = [&](const std::uint16_t* a, const std::uint16_t* b) {
    return (std::uint32_t{*a} * w0 + std::uint32_t{*b} * w1) >> (2 * kWeightBits);
  };
  // Locals, which no store to `out` may change: so the loop is vectorized.
  const std::size_t first = static_cast<std::size_t>(firstColumn_);
  const std::size_t end = static_cast<std::size_t>(endColumn_);
  for (std::size_t i = first; i < end; ++i) {
    out[i] = blend(top + 2 * width + i, bottom + 2 * width + i) << 16 |
             blend(top + width + i, bottom + width + i) << 8 | blend(top + i, bottom + i);
  }
  return true;
}

}  // namespace brimmel
