#pragma once

#include "host/clock.h"
#include "host/display.h"
#include "host/key_sink.h"
#include "host/local_time.h"
#include "host/process.h"
#include "host/sound.h"

namespace brimmel {

// The facilities a host hands to the console, one interface each. The key
// source is the other way round: the host holds the console's KeySink.
struct Platform {
  Display& display;
  Bell& bell;
  ToneGenerator& toneGenerator;
  Clock& clock;
  LocalTimeSource& localTime;
  Process& process;
};

}  // namespace brimmel
