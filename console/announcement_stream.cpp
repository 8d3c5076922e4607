#include "console/announcement_stream.h"

#include <utility>

namespace brimmel {

namespace {

bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Two letters side by side make a word, and so does a letter with a full
// stop after it, as a choice's "D." does; the single letters of a pattern
// do not.
bool hasWord(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (isLetter(text[i]) && (isLetter(text[i + 1]) || text[i + 1] == '.')) return true;
  }
  return false;
}

bool isBlank(std::string_view codes) {
  return codes.find_first_not_of(' ') == std::string_view::npos;
}

// The text a reader can speak: printable ASCII stays, every other glyph
// (shade blocks, faces, diamonds) is a space; no spaces at either end.
std::string readable(std::string_view codes) {
  std::string text;
  for (char c : codes) {
    const auto code = static_cast<unsigned char>(c);
    text.push_back(code >= 0x20 && code < 0x7F ? c : ' ');
  }
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "WHO DARES" goes on from "WHO"; "WHOLE" does not.
bool goesOnFrom(std::string_view text, std::string_view before) {
  return text.size() > before.size() && text.starts_with(before) && text[before.size()] == ' ';
}

}  // namespace

Nanos AnnouncementStream::deliverDue() {
  if (!typing_) finishLine();
  if (open_ && clock_.now() >= open_->since + kMergeWindow) deliver();
  return open_ ? open_->since + kMergeWindow : kNoDeadline;
}

void AnnouncementStream::deliverNow() {
  if (!typing_) finishLine();
  deliver();
}

void AnnouncementStream::glyphWritten(std::uint8_t code) {
  line_.push_back(static_cast<char>(code));
}

void AnnouncementStream::lineBroken() {
  if (!typing_) finishLine();
}

void AnnouncementStream::screenCleared() {
  finishLine();
  if (wordsOnScreen_) newScreenDue_ = true;
  wordsOnScreen_ = false;
}

void AnnouncementStream::lineInputBegan() {
  // The question is heard before the player is asked to type.
  finishLine();
  deliver();
  typing_ = true;
}

void AnnouncementStream::lineInputEnded(std::string_view line) {
  typing_ = false;
  line_.clear();  // the echo of the typing
  const std::string answer = readable(line);
  if (answer.empty()) return;
  wordsOnScreen_ = true;
  takeBackNewScreen();
  add(answer);
}

void AnnouncementStream::finishLine() {
  const std::string codes = std::exchange(line_, {});
  if (isBlank(codes)) return;
  const std::string text = readable(codes);
  if (hasWord(text)) {
    wordsPrinted(text);
  } else {
    figurePrinted();
  }
}

void AnnouncementStream::wordsPrinted(const std::string& text) {
  openingDue_ = false;
  wordsOnScreen_ = true;
  takeBackNewScreen();
  if (text == lastWords_) return;
  Open& open = openAt(clock_.now());
  std::vector<std::string>& lines = open.announcement.lines;
  if (!goesOnFrom(text, lastWords_)) {
    heardOfLastWords_ = 0;
    open.lastWordsAt.reset();
  } else if (!open.lastWordsAt) {
    // What came before has been heard: only the rest is new.
    heardOfLastWords_ = lastWords_.size() + 1;
  }
  const std::string part = text.substr(heardOfLastWords_);
  if (open.lastWordsAt) {
    lines[*open.lastWordsAt] = part;
  } else {
    lines.push_back(part);
    open.lastWordsAt = lines.size() - 1;
  }
  lastWords_ = text;
  if (text == kEndingWords) open.announcement.ending = true;
}

void AnnouncementStream::figurePrinted() {
  if (openingDue_) {
    openingDue_ = false;
    add(std::string(kOpeningSentence));
  } else if (newScreenDue_) {
    newScreenDue_ = false;
    add(std::string(kNewScreenSentence));
    open_->newScreenAt = open_->announcement.lines.size() - 1;
  }
}

AnnouncementStream::Open& AnnouncementStream::openAt(Nanos now) {
  if (open_ && now >= open_->since + kMergeWindow) deliver();
  if (!open_) open_ = Open{now, {}, std::nullopt, std::nullopt};
  return *open_;
}

void AnnouncementStream::add(std::string text) {
  Open& open = openAt(clock_.now());
  open.announcement.lines.push_back(std::move(text));
  open.lastWordsAt.reset();
}

void AnnouncementStream::takeBackNewScreen() {
  newScreenDue_ = false;
  if (!open_ || !open_->newScreenAt) return;
  std::vector<std::string>& lines = open_->announcement.lines;
  const std::size_t at = *open_->newScreenAt;
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
  open_->newScreenAt.reset();
  if (open_->lastWordsAt > at) --*open_->lastWordsAt;
}

void AnnouncementStream::deliver() {
  if (!open_) return;
  Announcement announcement = std::move(open_->announcement);
  open_.reset();
  if (!announcement.lines.empty() && announcer_) announcer_->announce(announcement);
}

}  // namespace brimmel
