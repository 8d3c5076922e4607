/*
 * Wires the screen, keyboard, music player and note queue to one platform and one shared
 * ConsoleSync, and carries out the ways a run ends. An error or a break prints its message and
 * goes through the closing steps, which wait for a key; these and a plain end all meet in
 * endProgram, which does not return.
 */
#include "console/console.h"

#include "console/fnv_hash.h"

namespace brimmel {

namespace {
// How long the closing steps of a stop hold still before they wait for the
// key, so that a key typed a moment earlier does not end the program unseen.
constexpr Nanos kPauseBeforeLastKey = 500'000'000;

void writeText(TextScreen& screen, std::string_view text) {
  for (char c : text)
    screen.putChar(static_cast<std::uint8_t>(c));
}
}  // namespace

// Members are built in the order the class declares them, and each takes references to earlier
// ones, so sync_ must stay ahead of the rest.
Console::Console(const Platform& platform)
    : platform_(platform),
      sync_(platform.clock),
      noteQueue_(sync_, platform.toneGenerator),
      screen_(platform.display, platform.bell, *this),
      keyboard_(sync_, screen_, platform.bell, *this),
      music_(noteQueue_, sync_, *this) {
  platform.clock.attach(noteQueue_);
  sync_.setPresenter([this] { screen_.present(); });
}

LocalTime Console::timeOfDay() {
  auto lock = sync_.lock();
  sync_.beginLook();
  const LocalTime fromHost = platform_.localTime.timeOfDay();
  InputWatch* watch = sync_.watch();
  // The host is asked even when a watch is set, as the watch may keep that time or answer with
  // another.
  return watch != nullptr ? watch->timeOfDay(fromHost) : fromHost;
}

CheckpointState Console::checkpointStateLocked() const {
  const ScreenImage& image = screen_.image();
  Fnv1a cells;
  for (const Cell& cell : image.cells) {
    cells.add(cell.code);
    cells.add(cell.attribute);
  }
  // Only the seed's low 24 bits count: 0x1234567 is kept as 0x234567. Without a seed source it is
  // 0.
  return CheckpointState{.screen = cells.value(),
                         .cursorRow = image.cursorRow,
                         .cursorColumn = image.cursorColumn,
                         .cursorShape = static_cast<int>(image.cursorShape),
                         .seed = seed_ ? seed_() & 0xFFFFFF : 0,
                         .notes = noteQueue_.queuedHashLocked()};
}

void Console::errorStop(std::string_view where) {
  screen_.newLine();
  writeText(screen_, "Illegal function call");
  writeText(screen_, " in brimmel at ");
  writeText(screen_, where);
  screen_.newLine();
  closingSteps();
}

void Console::breakStop() {
  writeText(screen_, "*Break*");
  closingSteps();
}

void Console::closingSteps() {
  screen_.setCursorShape(CursorShape::hidden);
  screen_.newLine();
  writeText(screen_, "Hit any key to return to system");
  {
    auto lock = sync_.lock();
    const Nanos until = sync_.clock().now() + kPauseBeforeLastKey;
    // The condition is never true and a break is ignored, so only the deadline ends this wait.
    sync_.waitUntil(
        lock, [] { return false; }, ConsoleSync::BreakPolicy::ignore, until);
  }
  // Drops what was typed during the pause; after the wait it would come too late.
  keyboard_.discardPending();
  keyboard_.waitForAnyKeyPress();
  screen_.newLine();
  endProgram();
}

void Console::endProgram() {
  noteQueue_.stopAllSound();
  screen_.setCursorShape(CursorShape::hidden);
  screen_.present();
  // The watch is told once the sound is stopped and the last screen shown, but before the process
  // ends.
  if (InputWatch* watch = sync_.watch()) {
    auto lock = sync_.lock();
    watch->programEnds();
  }
  platform_.process.end(0);
  __builtin_unreachable();  // a virtual call's [[noreturn]] does not reach the caller
}

}  // namespace brimmel
