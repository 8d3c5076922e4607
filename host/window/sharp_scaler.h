#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "host/pc/picture_layout.h"

namespace brimmel {

// The 720 by 400 picture scaled to its place in a window on the CPU, in the
// very fixed-point steps of SDL's software renderer: enlarged sharp (nearest
// neighbour) by the layout's whole factor, then smoothed to its size
// (bilinear, weights in 128ths, one rounding at the end), or, where the
// layout is not smoothed, enlarged sharp only; so the pixels are that
// renderer's, bit for bit.
//
// Each axis gets a table, made once per layout: for each output column (and
// row) the two picture pixels it blends and the weight of the second. Each
// picture row's horizontal pass is kept and redone only when that row
// changes, so an output row is one copy of a kept row or one blend of two.
class SharpScaler {
 public:
  // The picture's place in an output of outputWidth by outputHeight pixels.
  // Every kept row is stale until redone.
  void setLayout(const PictureLayout& layout, int outputWidth, int outputHeight);

  // Redoes the horizontal passes of the picture's pixel rows [first, end).
  void pictureRowsChanged(std::span<const std::uint32_t> picture, int first, int end);

  // The output rows [first, end) that read any of the picture's pixel rows
  // [first, end), within the output; empty (first == end) where none do.
  struct Rows {
    int first = 0;
    int end = 0;
  };
  Rows outputRowsReading(int firstPictureRow, int endPictureRow) const;

  // The picture's part of output row `y` (one of outputRowsReading's),
  // 0xRRGGBB, into `outputRow`, the whole output row: the columns outside
  // the picture stay as they are.
  void drawRow(int y, std::span<std::uint32_t> outputRow) const;

  const PictureLayout& layout() const { return layout_; }

 private:
  // Output pixel i reads picture pixels `first` and `second`, the second
  // with `weight` 128ths.
  struct Tap {
    std::uint16_t first = 0;
    std::uint16_t second = 0;
    std::uint8_t weight = 0;
  };
  // The channels of a horizontal pass before its rounding, each in 128ths.
  struct Wide {
    std::uint16_t blue = 0;
    std::uint16_t green = 0;
    std::uint16_t red = 0;
  };

  static std::vector<Tap> tapsOf(int pictureSize, int sharpFactor, bool smoothed, int outputSize);

  PictureLayout layout_;
  int outputWidth_ = 0;
  int outputHeight_ = 0;
  // The output columns and rows of the picture that lie within the output,
  // counted from the picture's left and top edges.
  int firstColumn_ = 0;
  int endColumn_ = 0;
  int firstRow_ = 0;
  int endRow_ = 0;
  std::vector<Tap> columnTaps_;
  std::vector<Tap> rowTaps_;
  // Per picture row, layout_.width pixels: the horizontal pass rounded (what
  // an output row reading that picture row alone shows) and unrounded.
  std::vector<std::uint32_t> rounded_;
  std::vector<Wide> wide_;
};

}  // namespace brimmel
