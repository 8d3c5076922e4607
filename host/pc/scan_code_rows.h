#pragma once

// Scan codes a front end works out from a key's place in a row: Alt with a
// letter or a digit, and the function keys. The PC numbers keys by where they
// sit on the keyboard, so Alt's letters are not in the alphabet's order.
#include <array>

#include "host/key_sink.h"

namespace brimmel {

inline constexpr std::array<ScanCode, 26> kAltLetterScanCodes = {
    ScanCode::altA, ScanCode::altB, ScanCode::altC, ScanCode::altD, ScanCode::altE, ScanCode::altF,
    ScanCode::altG, ScanCode::altH, ScanCode::altI, ScanCode::altJ, ScanCode::altK, ScanCode::altL,
    ScanCode::altM, ScanCode::altN, ScanCode::altO, ScanCode::altP, ScanCode::altQ, ScanCode::altR,
    ScanCode::altS, ScanCode::altT, ScanCode::altU, ScanCode::altV, ScanCode::altW, ScanCode::altX,
    ScanCode::altY, ScanCode::altZ,
};

// Alt with the lower-case letter `letter`, 'a' to 'z'.
constexpr ScanCode altLetterScanCode(char letter) {
  return kAltLetterScanCodes[static_cast<std::size_t>(letter - 'a')];
}

// Alt with the digit `digit`, '0' to '9': the top row runs 1 to 9, then 0.
constexpr ScanCode altDigitScanCode(char digit) {
  return digit == '0' ? ScanCode::alt0
                      : static_cast<ScanCode>(static_cast<int>(ScanCode::alt1) + (digit - '1'));
}

// The key `offset` places after `first` in a row of keys numbered in turn,
// such as F1 to F10.
constexpr ScanCode scanCodeAfter(ScanCode first, int offset) {
  return static_cast<ScanCode>(static_cast<int>(first) + offset);
}

}  // namespace brimmel
