#pragma once

// Stand-ins for the console's stops and the host's interfaces, for tests that
// build a part of the console on its own.
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console_sync.h"
#include "console/stops.h"
#include "host/display.h"
#include "host/key_sink.h"
#include "host/sound.h"

namespace brimmel::testing {

// What a stop would have ended the program with, thrown in its place.
struct Stopped : std::runtime_error {
  enum class Kind { error, breakStop, end };
  Stopped(Kind stopKind, std::string stopWhere)
      : std::runtime_error("stop: " + stopWhere), kind(stopKind), where(std::move(stopWhere)) {}
  Kind kind;
  std::string where;  // the operation of an error stop
};

class ThrowingStops final : public Stops {
 public:
  [[noreturn]] void errorStop(std::string_view where) override {
    throw Stopped{Stopped::Kind::error, std::string(where)};
  }
  [[noreturn]] void breakStop() override { throw Stopped{Stopped::Kind::breakStop, "break"}; }
  [[noreturn]] void endProgram() override { throw Stopped{Stopped::Kind::end, "end"}; }
};

class FakeDisplay final : public Display {
 public:
  explicit FakeDisplay(const ScreenImage& startImage) : start(startImage) {}

  ScreenImage start;
  bool textMode = true;
  std::vector<ScreenImage> shown;

  ScreenImage startImage() override { return start; }
  bool showsTextMode() override { return textMode; }
  void show(const ScreenImage& image) override { shown.push_back(image); }
};

class FakeBell final : public Bell {
 public:
  int rings = 0;
  void ring() override { ++rings; }
};

// Keeps every tone change; setTone is called with the console lock held, so
// read `tones` under it too.
class ToneRecorder final : public ToneGenerator {
 public:
  void setTone(Nanos at, std::uint32_t frequency) override { tones.push_back({at, frequency}); }
  std::vector<ToneChange> tones;
};

// Ctrl-Break as the keyboard reports it; other keys are of no interest here.
class BreakOnlyKeys final : public KeySink {
 public:
  explicit BreakOnlyKeys(ConsoleSync& sync) : sync_(sync) {}
  void keyPressed(KeyPress) override {}
  void keyDownOnly() override {}
  void breakPressed() override {
    {
      auto lock = sync_.lock();
      sync_.requestBreak();
    }
    sync_.notify();
  }

 private:
  ConsoleSync& sync_;
};

}  // namespace brimmel::testing
