#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "host/clock.h"
#include "host/display.h"
#include "host/sound.h"

namespace brimmel {

// A file that cannot be written, or a writer's library that gave up: the
// message names the file and says why, in one line.
struct ExportError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One kind of export file: another display and sound device for a replay.
// A replay hands it what it shows and sounds in time order, every stamp on
// the console's timeline, and then its end; each writer takes only what its
// file holds. One thread.
class ExportWriter {
 public:
  virtual ~ExportWriter() = default;

  // A new picture, first shown at `at`.
  virtual void picture(Nanos /*at*/, const ScreenImage& /*image*/) {}
  // A change of the tone output.
  virtual void tone(const ToneChange& /*change*/) {}
  // The bell rang at `at`.
  virtual void bell(Nanos /*at*/) {}

  // The replay ended at `end`, no earlier than any stamp before: the file is
  // complete and closed. Throws ExportError when it could not be written.
  virtual void finish(Nanos end) = 0;
};

}  // namespace brimmel
