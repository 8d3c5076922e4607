/*
 * Hands announcements to speech-dispatcher from a worker thread. The constructor opens the
 * connection and starts the worker; announce queues under the lock and wakes it, and run takes one
 * announcement at a time. Without a connection no thread exists, and announce and the destructor
 * return at once.
 */
#include "host/speech/speech_dispatcher.h"

#include <libspeechd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace brimmel {

struct SpeechDispatcher::Connection {
  SPDConnection* spd;
};

SpeechDispatcher::SpeechDispatcher() {
  char* error = nullptr;
  SPDConnection* spd =
      spd_open2("brimmel", "game", nullptr, SPD_MODE_THREADED, nullptr, /*autospawn=*/1, &error);
  if (spd == nullptr) {
    std::fprintf(stderr,
                 "brimmel: no speech-dispatcher to speak through (%s); playing on silently\n",
                 error != nullptr ? error : "unknown reason");
    std::free(error);
    return;
  }
  // Set before the thread starts, since run uses it without a check.
  connection_ = std::make_unique<Connection>(Connection{spd});
  thread_ = std::thread([this] { run(); });
}

SpeechDispatcher::~SpeechDispatcher() {
  if (!connection_) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_one();
  // The worker may still be inside spd_say, so the connection is closed only after it has ended.
  thread_.join();
  spd_close(connection_->spd);
}

void SpeechDispatcher::announce(const Announcement& announcement) {
  if (!connection_) return;
  {
    std::lock_guard lock(mutex_);
    waiting_.push_back(announcement);
  }
  changed_.notify_one();
}

void SpeechDispatcher::run() {
  for (;;) {
    Announcement next;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      // Stopping alone does not end the loop: what is already queued is sent first.
      if (waiting_.empty()) return;
      // Moved out so that the lock is free during spd_say and announce never waits for the server.
      next = std::move(waiting_.front());
      waiting_.pop_front();
    }
    std::string text;
    for (const std::string& line : next.lines) {
      if (!text.empty()) text.push_back('\n');
      text += line;
    }
    // Text, never SSML: what the game prints is read as it stands.
    spd_say(connection_->spd, next.ending ? SPD_MESSAGE : SPD_TEXT, text.c_str());
  }
}

}  // namespace brimmel
