#pragma once

#include <string_view>

namespace brimmel {

// The console's ways of ending the program. Implemented once, by Console;
// the parts below it (screen, keyboard, music) reach it through this
// interface. None of them returns, and none may be called with the console
// lock held.
class Stops {
 public:
  virtual ~Stops() = default;

  // "Illegal function call" raised by the operation named `where`: the
  // message, the location, "Hit any key to return to system", one key press,
  // then the end steps, exit status 0.
  [[noreturn]] virtual void errorStop(std::string_view where) = 0;

  // The stop request or Ctrl-C in line input: "*Break*" at the cursor, then
  // the same closing steps as the error stop.
  [[noreturn]] virtual void breakStop() = 0;

  // The normal end: silence, cursor shown again, exit status 0.
  [[noreturn]] virtual void endProgram() = 0;
};

}  // namespace brimmel
