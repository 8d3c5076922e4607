/*
 * Joins an announcement's lines with newlines into one string, valid only during the call, and
 * passes the ending flag as 1 or 0.
 */
#include "host/browser/browser_announcer.h"

#include <string>

#include "host/browser/page_bridge.h"

namespace brimmel {

void BrowserAnnouncer::announce(const Announcement& announcement) {
  std::string text;
  for (const std::string& line : announcement.lines) {
    if (!text.empty()) text.push_back('\n');
    text += line;
  }
  brimmel_page_announce(text.c_str(), announcement.ending ? 1 : 0);
}

}  // namespace brimmel
