#pragma once

// An announcer for tests: keeps every announcement with the console time at
// which it was made.
#include <ostream>
#include <string>
#include <vector>

#include "host/announcer.h"
#include "host/clock.h"

namespace brimmel::testing {

struct Heard {
  Nanos at = 0;
  Announcement announcement;
};

class AnnouncementLog final : public Announcer {
 public:
  explicit AnnouncementLog(Clock& clock) : clock_(clock) {}

  void announce(const Announcement& announcement) override {
    heard_.push_back(Heard{clock_.now(), announcement});
  }

  const std::vector<Heard>& heard() const { return heard_; }

  // Only the announcements, for comparing with a table.
  std::vector<Announcement> announcements() const {
    std::vector<Announcement> all;
    for (const Heard& h : heard_)
      all.push_back(h.announcement);
    return all;
  }

 private:
  Clock& clock_;
  std::vector<Heard> heard_;
};

}  // namespace brimmel::testing

namespace brimmel {

// How a failing test shows an announcement (found beside the type).
inline void PrintTo(const Announcement& announcement, std::ostream* out) {
  *out << (announcement.ending ? "ending{" : "{");
  for (const std::string& line : announcement.lines)
    *out << '"' << line << "\", ";
  *out << "}";
}

}  // namespace brimmel
