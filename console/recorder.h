#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/input_watch.h"
#include "host/recording_output.h"

namespace brimmel {

// Writes a recording as the game is played: the first lines at once, then
// each input as it comes, stamped with the look it came in, each time of day
// the game reads, checkpoints, and last the end, each line as it happens.
class Recorder final : public InputWatch, public EndingWitness {
 public:
  // A checkpoint comes at the first look after each look that took a key,
  // and otherwise after this many looks (about two seconds of the cave).
  static constexpr std::uint64_t kLooksBetweenCheckpoints = 4096;

  // `program` names the program and its version ("brimmel 0.1.0"). Watches
  // nothing until the wiring hands it to console.watchInput.
  Recorder(RecordingOutput& output, std::string_view program, Console& console, Clock& clock);

  void lookBegins(std::uint64_t look) override;
  void keyTaken() override { keyTaken_ = true; }
  void inputCame(InputKind kind, KeyPress key) override;
  LocalTime timeOfDay(LocalTime fromHost) override;
  // The last checkpoint, then the end line.
  void programEnds() override;

  void endedFromOutside(std::string_view how) override;

 private:
  void writeCheckpoint();
  void writeEnd(std::string_view how);
  void write(const std::string& line);

  RecordingOutput& output_;
  Console& console_;
  Clock& clock_;
  // Guarded by the console lock.
  std::uint64_t look_ = 0;
  std::uint64_t lastCheckLook_ = 0;
  std::uint64_t checkpoints_ = 0;
  bool keyTaken_ = false;
  // Every line goes out under this lock; nothing follows the end line.
  std::mutex writing_;
  bool ended_ = false;
};

}  // namespace brimmel
