/*
 * Sends the question to the terminal, then gathers input until the device attributes arrive or the
 * time runs out. After each read all the bytes so far are parsed afresh, so the parser keeps no
 * state between calls and an answer may be split across reads. Bytes that belong to no answer go
 * back to the caller.
 */
#include "host/terminal/kitty_query.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "host/terminal/status_report.h"

namespace brimmel {
namespace {

// Only answers start so: keys never do.
constexpr std::string_view kAnswerStart = "\x1b[?";

// Parameter bytes lie below this range, so the first byte in it ends the sequence.
bool isFinalByte(char c) {
  return c >= 0x40 && c <= 0x7E;
}

}  // namespace

KittyAnswer readKittyAnswer(std::string_view bytes) {
  KittyAnswer answer;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::string_view rest = bytes.substr(i);
    if (!answer.complete && rest.starts_with(kStatusAnswer)) {
      answer.reportsStatus = true;
      i += kStatusAnswer.size();
      continue;
    }
    // Behind the device attributes everything counts as typing, even bytes that look like an
    // answer.
    if (answer.complete || !rest.starts_with(kAnswerStart)) {
      // Perhaps the start of an answer: wait for the rest.
      if (!answer.complete && (kAnswerStart.starts_with(rest) || kStatusAnswer.starts_with(rest))) {
        return answer;
      }
      answer.otherBytes += bytes[i++];
      continue;
    }
    std::size_t end = i + kAnswerStart.size();
    while (end < bytes.size() && !isFinalByte(bytes[end]))
      ++end;
    if (end == bytes.size()) return answer;  // cut short: wait for the rest
    if (bytes[end] == 'u') answer.kittyKeyboard = true;
    if (bytes[end] == 'c') answer.complete = true;
    i = end + 1;
  }
  return answer;
}

KittyAnswer askForKittyKeyboard(int input, int output, std::chrono::milliseconds limit) {
  for (std::size_t written = 0; written < kAskKittyKeyboard.size();) {
    const ssize_t n =
        write(output, kAskKittyKeyboard.data() + written, kAskKittyKeyboard.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return {};
    written += static_cast<std::size_t>(n);
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::string read;
  for (;;) {
    // Rounded up, so a last fraction of a millisecond still waits instead of counting as none.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd waiting{input, POLLIN, 0};
    if (left.count() <= 0 || poll(&waiting, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[256];
    const ssize_t n = ::read(input, buffer, sizeof buffer);
    if (n <= 0) break;
    read.append(buffer, static_cast<std::size_t>(n));
    if (KittyAnswer answer = readKittyAnswer(read); answer.complete) return answer;
  }
  // No answer in time: whatever came is kept as keys.
  KittyAnswer answer = readKittyAnswer(read);
  // The parser leaves answers and an unfinished tail out of otherBytes; here they stay in.
  answer.otherBytes = read;
  return answer;
}

}  // namespace brimmel
