#pragma once

namespace brimmel {

// The way out of the program. Called once, by the game thread, with no
// console lock held, after the sound has been stopped and the last picture
// shown. The host restores what it changed (the terminal, the sound device),
// leaves the last picture visible and ends the process with `status`.
class Process {
 public:
  virtual ~Process() = default;
  [[noreturn]] virtual void end(int status) = 0;
};

}  // namespace brimmel
