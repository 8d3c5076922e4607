#pragma once

// What every fuzz target does when its invariant breaks: say which and abort,
// so that libFuzzer keeps the input as a crash.
#include <cstdio>
#include <cstdlib>

namespace brimmel::fuzz {

inline void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

}  // namespace brimmel::fuzz
