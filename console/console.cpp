#include "console/console.h"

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

Console::Console(const Platform& platform)
    : platform_(platform),
      sync_(platform.clock),
      announcements_(platform.clock),
      noteQueue_(sync_, platform.toneGenerator),
      screen_(platform.display, platform.bell, *this),
      keyboard_(sync_, screen_, platform.bell, *this),
      music_(noteQueue_, sync_, *this) {
  platform.clock.attach(noteQueue_);
  screen_.setObserver(&announcements_);
  sync_.setPresenter([this] {
    screen_.present();
    return announcements_.deliverDue();
  });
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
    sync_.waitUntil(
        lock, [] { return false; }, ConsoleSync::BreakPolicy::ignore, until);
  }
  keyboard_.discardPending();
  keyboard_.waitForAnyKeyPress();
  screen_.newLine();
  endProgram();
}

void Console::endProgram() {
  noteQueue_.stopAllSound();
  screen_.setCursorShape(CursorShape::hidden);
  screen_.present();
  announcements_.deliverNow();
  platform_.process.end(0);
  __builtin_unreachable();  // a virtual call's [[noreturn]] does not reach the caller
}

}  // namespace brimmel
