/*
 * Host threads add key presses to a queue and the game thread takes them off, both under the
 * console lock. Arriving input is reported to the watch, applied by arriveLocked, then announced
 * through notify, which wakes a blocked wait to test its condition again. Each game-side read or
 * wait begins one look, so a replay can match recorded input to the same point.
 */
#include "console/keyboard.h"

#include "console/line_editor.h"
#include "console/stops.h"
#include "console/text_screen.h"

namespace brimmel {

Keyboard::Keyboard(ConsoleSync& sync, TextScreen& screen, Bell& bell, Stops& stops)
    : sync_(sync), screen_(screen), bell_(bell), stops_(stops) {}

std::string Keyboard::pollKey() {
  KeyPress key;
  {
    auto lock = sync_.lock();
    sync_.beginLook();
    if (!takeKeyLocked(key)) return "";
  }
  if (key.code != 0) return std::string(1, static_cast<char>(key.code));
  // The braces build a two-character string, so the leading zero is kept as data and does not end
  // it.
  return std::string{'\0', static_cast<char>(key.scanCode)};
}

void Keyboard::waitForKey() {
  auto lock = sync_.lock();
  sync_.beginLook();
  // Comparing counts ignores keys already queued: with 5 key-downs so far, the wait ends at the
  // 6th, even if that one queues nothing.
  const std::uint64_t before = keyDowns_;
  sync_.waitForInput(
      lock, [&] { return keyDowns_ != before; }, ConsoleSync::BreakPolicy::ignore);
}

void Keyboard::waitForPendingKey() {
  auto lock = sync_.lock();
  sync_.beginLook();
  sync_.waitForInput(
      lock, [&] { return pendingLocked(); }, ConsoleSync::BreakPolicy::ignore);
}

void Keyboard::waitForAnyKeyPress() {
  auto lock = sync_.lock();
  sync_.beginLook();
  const std::uint64_t before = keyDowns_;
  sync_.waitForInput(
      lock, [&] { return keyDowns_ != before; }, ConsoleSync::BreakPolicy::ignore);
  KeyPress taken;
  takeKeyLocked(taken);
}

void Keyboard::endProgram() {
  stops_.endProgram();
  __builtin_unreachable();  // a virtual call's [[noreturn]] does not reach the caller
}

void Keyboard::discardPending() {
  auto lock = sync_.lock();
  sync_.beginLook();
  pending_.clear();
}

bool Keyboard::takeKeyLocked(KeyPress& key) {
  if (pending_.empty()) return false;
  key = pending_.pop();
  if (InputWatch* watch = sync_.watch()) watch->keyTaken();
  return true;
}

bool Keyboard::takeKeyWaiting(KeyPress& key) {
  auto lock = sync_.lock();
  sync_.beginLook();
  const auto end = sync_.waitForInput(
      lock, [&] { return pendingLocked(); }, ConsoleSync::BreakPolicy::honour);
  // The wait tests for a key before the stop request, so a key already pending is still taken when
  // both are there.
  if (end != ConsoleSync::WaitEnd::ready) return false;
  return takeKeyLocked(key);
}

std::string Keyboard::takeTypedRun(std::size_t limit) {
  std::string run;
  auto lock = sync_.lock();
  sync_.beginLook();
  while (run.size() < limit && !pending_.empty() && LineEditor::isTyped(pending_.front())) {
    run.push_back(static_cast<char>(pending_.pop().code));
  }
  // One report covers the whole run, as it was taken in one look; an empty run reports nothing.
  if (InputWatch* watch = sync_.watch(); watch != nullptr && !run.empty()) watch->keyTaken();
  return run;
}

void Keyboard::keyPressed(KeyPress key) {
  {
    auto lock = sync_.lock();
    if (InputWatch* watch = sync_.watch()) watch->inputCame(InputKind::press, key);
    arriveLocked(InputKind::press, key);
  }
  sync_.notify();
}

void Keyboard::keyDownOnly() {
  {
    auto lock = sync_.lock();
    if (InputWatch* watch = sync_.watch()) watch->inputCame(InputKind::keyDownOnly, {});
    arriveLocked(InputKind::keyDownOnly, {});
  }
  sync_.notify();
}

void Keyboard::breakPressed() {
  {
    auto lock = sync_.lock();
    if (InputWatch* watch = sync_.watch()) watch->inputCame(InputKind::breakKey, {});
    arriveLocked(InputKind::breakKey, {});
  }
  sync_.notify();
}

// The caller holds the lock and does any notify itself. The count rises even for a key the full
// queue drops, so waitForKey still returns.
void Keyboard::arriveLocked(InputKind kind, KeyPress key) {
  ++keyDowns_;
  if (kind == InputKind::press) pending_.push(key);  // dropped when the queue is full
  if (kind == InputKind::breakKey) sync_.requestBreak();
}

}  // namespace brimmel
