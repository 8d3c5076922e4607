#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace brimmel {

// The kitty keyboard protocol's controls. The flags pushed are 27:
// disambiguate (1), event types (2), all keys as escape codes (8) and their
// text (16). Each screen keeps a stack of its own: push after entering the
// alternate screen, pop before leaving it.
inline constexpr std::string_view kPushKittyFlags = "\x1b[>27u";
inline constexpr std::string_view kPopKittyFlags = "\x1b[<u";

// The question: the protocol's flags, a status report, then the primary
// device attributes, which every terminal answers; one that knows the
// protocol answers the first, and one that reports its status the second,
// before the third.
inline constexpr std::string_view kAskKittyKeyboard = "\x1b[?u\x1b[5n\x1b[c";

struct KittyAnswer {
  bool complete = false;       // the device attributes came back
  bool kittyKeyboard = false;  // the flags came back
  bool reportsStatus = false;  // the status report came back
  std::string otherBytes;      // what else came meanwhile: keys typed
};

// What the bytes read since the question say so far.
KittyAnswer readKittyAnswer(std::string_view bytes);

// Asks the terminal on `output` and reads its answer from `input`, waiting
// at most `limit` for it.
KittyAnswer askForKittyKeyboard(int input, int output, std::chrono::milliseconds limit);

}  // namespace brimmel
