#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "host/announcer.h"

namespace brimmel {

// Says what the game says through speech-dispatcher (libspeechd), where it
// can be reached (SPEECHD_ADDRESS, or the user's own session); an ending
// goes before what is still waiting to be said. Where none can, one line on
// stderr says so and nothing is said. A thread of its own talks to the
// server, so that the game never waits for it.
class SpeechDispatcher final : public Announcer {
 public:
  SpeechDispatcher();
  ~SpeechDispatcher() override;
  SpeechDispatcher(const SpeechDispatcher&) = delete;
  SpeechDispatcher& operator=(const SpeechDispatcher&) = delete;

  void announce(const Announcement& announcement) override;

 private:
  void run();

  // libspeechd's connection, whose type cannot be declared ahead; none
  // where speech-dispatcher could not be reached.
  struct Connection;
  std::unique_ptr<Connection> connection_;

  std::mutex mutex_;  // guards the two below
  std::deque<Announcement> waiting_;
  bool stopping_ = false;
  std::condition_variable changed_;
  std::thread thread_;
};

}  // namespace brimmel
