#pragma once

#include "host/browser/page_timers.h"

namespace brimmel {

// The page's own time and timers, through its JavaScript (page_bridge.h).
class BridgeTimers final : public PageTimers {
 public:
  double nowMs() override;
  void wait(double untilMs) override;
  void wake() override;
  void stepAt(double atMs) override;
};

}  // namespace brimmel
