/*
 * Turns game events into text lines and passes them to the output one at a time under a mutex.
 * lookBegins sets the look number that stamps the inputs and times of day after it, so it has to
 * come before them.
 */
#include "console/recorder.h"

namespace brimmel {

Recorder::Recorder(RecordingOutput& output, std::string_view program, Console& console,
                   Clock& clock)
    : output_(output), console_(console), clock_(clock) {
  write(formatFirstLines(program));
}

void Recorder::lookBegins(std::uint64_t look) {
  look_ = look;
  // With no key taken, checkpoints fall at looks 1, 4097, 8193; a key taken during look 10 brings
  // one at look 11, and the 4096 count from there.
  if (look == 1 || keyTaken_ || look - lastCheckLook_ >= kLooksBetweenCheckpoints) {
    keyTaken_ = false;
    writeCheckpoint();
  }
}

void Recorder::writeCheckpoint() {
  lastCheckLook_ = look_;
  write(formatEntry(Checkpoint{++checkpoints_, look_, console_.checkpointStateLocked()}));
}

void Recorder::inputCame(InputKind kind, KeyPress key) {
  write(formatEntry(RecordedInput{look_, clock_.now(), kind, key}));
}

LocalTime Recorder::timeOfDay(LocalTime fromHost) {
  write(formatEntry(RecordedTimeOfDay{look_, fromHost}));
  return fromHost;
}

void Recorder::programEnds() {
  writeCheckpoint();
  writeEnd("program");
}

void Recorder::endedFromOutside(std::string_view how) {
  writeEnd(how);
}

void Recorder::writeEnd(std::string_view how) {
  const std::string line =
      formatEnd(RecordingEnd{std::string(how), clock_.now(), console_.screen().picturesShown()});
  std::lock_guard<std::mutex> hold(writing_);
  // The first end wins; a second one writes nothing.
  if (ended_) return;
  output_.writeLine(line);
  ended_ = true;
}

void Recorder::write(const std::string& line) {
  std::lock_guard<std::mutex> hold(writing_);
  if (!ended_) output_.writeLine(line);
}

}  // namespace brimmel
