#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/print_observer.h"
#include "host/announcer.h"
#include "host/clock.h"

namespace brimmel {

// What a screen reader hears of the game: the lines of words it prints, each
// once and in order, taken from the print operations rather than from the
// cells. A line with no two letters side by side (a figure, a pattern) is
// not announced; nor is a line printed again unchanged, nor the player's own
// typing, which a screen reader echoes itself. Lines that come within half a
// second of the first are told together, and a line that goes on from the
// one before (a voice that grows word by word) takes its place. Where the
// screen holds no words, a few sentences of the console's own say so.
// Game thread only; time is the console's clock.
class AnnouncementStream final : public PrintObserver {
 public:
  static constexpr Nanos kMergeWindow = 500'000'000;
  // Before the first words of the run, in place of a screen of patterns.
  static constexpr std::string_view kOpeningSentence = "The logo is playing. Press a key.";
  // The words have been cleared away and only figures followed.
  static constexpr std::string_view kNewScreenSentence = "A new screen.";
  // The words that open the closing screen, which every ending reaches.
  static constexpr std::string_view kEndingWords = "THE END";

  explicit AnnouncementStream(Clock& clock) : clock_(clock) {}

  // Where announcements go from now on; until then they are dropped.
  void connect(Announcer& announcer) { announcer_ = &announcer; }

  // At a point where the game gives way: takes the line in progress and
  // delivers what has waited its half second. Returns when the rest falls
  // due (kNoDeadline when nothing waits).
  Nanos deliverDue();
  // Delivers everything at once: the program ends.
  void deliverNow();

  // PrintObserver
  void glyphWritten(std::uint8_t code) override;
  void lineBroken() override;
  void screenCleared() override;
  void lineInputBegan() override;
  void lineInputEnded(std::string_view line) override;

 private:
  struct Open {
    Nanos since = 0;
    Announcement announcement;
    // Where "A new screen." stands, while words may still take it back.
    std::optional<std::size_t> newScreenAt;
    // Where the last line of words stands, if it is in this announcement.
    std::optional<std::size_t> lastWordsAt;
  };

  void finishLine();
  void wordsPrinted(const std::string& text);
  void figurePrinted();
  Open& openAt(Nanos now);
  void add(std::string text);
  void takeBackNewScreen();
  void deliver();

  Clock& clock_;
  Announcer* announcer_ = nullptr;
  std::string line_;
  bool typing_ = false;
  std::string lastWords_;
  // How much of lastWords_ an earlier announcement told already.
  std::size_t heardOfLastWords_ = 0;
  bool openingDue_ = true;
  bool wordsOnScreen_ = false;
  bool newScreenDue_ = false;
  std::optional<Open> open_;
};

}  // namespace brimmel
