#pragma once

#include <string>
#include <vector>

namespace brimmel {

// What a screen reader is told at once: the lines of words that the game
// printed close together, in order, or one of the console's own sentences
// where the screen holds no words.
struct Announcement {
  std::vector<std::string> lines;
  // The closing screen that every ending of the game reaches has begun: worth
  // interrupting whatever is still being read.
  bool ending = false;
  bool operator==(const Announcement&) const = default;
};

// Where the announcements go: a terminal's plain lines, a speech service, a
// page's live region. Called on the game thread, in order, never with the
// console lock held; the call must not block for long.
class Announcer {
 public:
  virtual ~Announcer() = default;
  virtual void announce(const Announcement& announcement) = 0;
};

}  // namespace brimmel
