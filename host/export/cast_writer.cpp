/*
 * Turns pictures into lines of JSON held in memory and writes them after a header once the end
 * time is known. picture has frames_ work out the text since the last picture, so the order of
 * calls matters. finish closes the file and comes last, once.
 */
#include "host/export/cast_writer.h"

#include <cerrno>
#include <cstring>

namespace brimmel {

std::string jsonString(const std::string& text) {
  std::string json = "\"";
  for (const char character : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for controls
    // below.
    const auto byte = static_cast<unsigned char>(character);
    if (character == '"' || character == '\\') {
      json += '\\';
      json += character;
    } else if (byte < 0x20) {
      char escaped[7];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      json += escaped;
    } else {
      json += character;
    }
  }
  return json + '"';
}

std::string castSeconds(Nanos at) {
  // Cut off, not rounded, to whole microseconds: 1'234'567'890 ns gives 1'234'567, printed as
  // 1.234567.
  const Nanos micros = at / 1'000;
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%06lld", static_cast<long long>(micros / 1'000'000),
                static_cast<long long>(micros % 1'000'000));
  return text;
}

CastWriter::CastWriter(const std::string& path) : path_(path) {
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) throw ExportError(path + ": " + std::strerror(errno));
}

CastWriter::~CastWriter() {
  if (file_ != nullptr) std::fclose(file_);
}

void CastWriter::picture(Nanos at, const ScreenImage& image) {
  const std::string text = frames_.next(image);
  if (text.empty()) return;
  events_ += '[' + castSeconds(at) + ", \"o\", " + jsonString(text) + "]\n";
}

void CastWriter::finish(Nanos end) {
  // TERM says what the text was written for: the exact colours are 24-bit.
  const std::string header = "{\"version\": 2, \"width\": " + std::to_string(kScreenColumns) +
                             ", \"height\": " + std::to_string(kScreenRows) +
                             ", \"duration\": " + castSeconds(end) +
                             ", \"env\": {\"TERM\": \"xterm-256color\"}}\n";
  const bool written = std::fputs(header.c_str(), file_) >= 0 &&
                       std::fwrite(events_.data(), 1, events_.size(), file_) == events_.size();
  // Kept before fclose, which can change errno and hide why the write failed.
  const int error = errno;
  const bool closed = std::fclose(file_) == 0;
  // Cleared before the throw, so the destructor does not close the file a second time.
  file_ = nullptr;
  if (!written || !closed) throw ExportError(path_ + ": " + std::strerror(written ? errno : error));
}

}  // namespace brimmel
