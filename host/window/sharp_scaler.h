#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "host/pc/picture_layout.h"
#include "host/pc/text_mode_picture.h"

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
// picture row's horizontal pass is kept, so an output row is one copy of a
// kept row or one blend of two. Kept rows are shared by content: rows alike
// (blank ones, above all) are scaled once, a row that scrolled or blinked
// back finds its pass still kept, and only a row not seen lately is scaled;
// an output row that reads the same passes as before is not drawn again.
class SharpScaler {
 public:
  // The picture's place in an output of outputWidth by outputHeight pixels.
  // Nothing is kept any more: every picture row must be given anew.
  void setLayout(const PictureLayout& layout, int outputWidth, int outputHeight);

  // The picture's pixel rows [first, end) are new.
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
  // the picture stay as they are. Returns false, having drawn nothing, where
  // the row reads the very passes it read when last drawn (since
  // setLayout), whose pixels `outputRow` still holds.
  bool drawRow(int y, std::span<std::uint32_t> outputRow);

  const PictureLayout& layout() const { return layout_; }

 private:
  // Output pixel i reads picture pixels `first` and `second`, the second
  // with `weight` 128ths.
  struct Tap {
    std::uint16_t first = 0;
    std::uint16_t second = 0;
    std::uint8_t weight = 0;
  };
  // One picture row's horizontal pass over layout_.width output columns.
  struct KeptRow {
    std::uint64_t hash = 0;
    std::vector<std::uint32_t> source;   // the picture row, kPictureWidth pixels
    std::vector<std::uint32_t> rounded;  // what an output row of this row alone shows
    // Before the rounding, in 128ths: blue, green and red, each
    // layout_.width; only where the layout is smoothed.
    std::vector<std::uint16_t> wide;
    std::uint64_t made = 0;   // which pass this is, counted from 1
    int users = 0;            // picture rows that show it
    std::uint64_t freed = 0;  // when it lost its last user
  };

  static std::vector<Tap> tapsOf(int pictureSize, int sharpFactor, bool smoothed, int outputSize);
  // A kept row with this content, or -1.
  int find(std::uint64_t hash, std::span<const std::uint32_t> source) const;
  int keep(std::uint64_t hash, std::span<const std::uint32_t> source);
  void scale(KeptRow& row) const;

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
  std::vector<KeptRow> kept_;
  std::unordered_map<std::uint64_t, int> keptByHash_;
  std::array<int, kPictureHeight> keptOfRow_{};  // -1 for none yet
  // Per output row of the layout, the passes it was last drawn from (their
  // `made`; 0 for none).
  std::vector<std::array<std::uint64_t, 2>> drawnFrom_;
  std::uint64_t releases_ = 0;
  std::uint64_t passesMade_ = 0;
};

}  // namespace brimmel
