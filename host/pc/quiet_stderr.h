#pragma once

#include <string_view>

namespace brimmel {

// While alive, whatever is written to standard error goes nowhere: a sound
// library that cannot find a device prints its complaints there, and there
// is the terminal the game draws on. Another thread may be saying a last
// line meanwhile; sayOnStderr still reaches the player with it.
class ScopedQuietStderr {
 public:
  ScopedQuietStderr();
  ~ScopedQuietStderr();
  ScopedQuietStderr(const ScopedQuietStderr&) = delete;
  ScopedQuietStderr& operator=(const ScopedQuietStderr&) = delete;

 private:
  int saved_ = -1;  // the original standard error, -1 when it was not moved
};

// Writes `line` and a newline where standard error reaches the player, also
// while a ScopedQuietStderr holds on any thread: the words of a program that
// ends on one thread while another opens a sound device.
void sayOnStderr(std::string_view line);

}  // namespace brimmel
