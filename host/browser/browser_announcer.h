#pragma once

#include "host/announcer.h"

namespace brimmel {

// Hands what the game says to the page's live regions (live_region.js).
class BrowserAnnouncer final : public Announcer {
 public:
  void announce(const Announcement& announcement) override;
};

}  // namespace brimmel
