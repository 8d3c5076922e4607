// Standard error silenced while a sound library complains: what is written
// to it meanwhile goes nowhere, a last line said with sayOnStderr still
// reaches the player, and the player's standard error comes back after,
// also when two threads silence it at once.
#include "host/pc/quiet_stderr.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace brimmel {
namespace {

// Standard error sent into a file of the test's for as long as it lives.
class CapturedStderr {
 public:
  CapturedStderr() : path_(testing::TempDir() + "quiet_stderr_" + std::to_string(getpid())) {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    FILE* file = std::fopen(path_.c_str(), "w");
    dup2(fileno(file), STDERR_FILENO);
    std::fclose(file);
  }
  ~CapturedStderr() {
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    std::remove(path_.c_str());
  }
  std::string text() const {
    std::fflush(stderr);
    std::ifstream in(path_);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

 private:
  std::string path_;
  int saved_ = -1;
};

void complain(const char* words) {
  std::fputs(words, stderr);
  std::fflush(stderr);
}

TEST(QuietStderr, SilencesComplaintsButNotTheLastLineAndGivesStderrBack) {
  const CapturedStderr captured;
  {
    const ScopedQuietStderr quiet;
    complain("ALSA lib: cannot find card\n");
    sayOnStderr("brimmel: the display went away");
  }
  complain("after\n");
  EXPECT_EQ(captured.text(), "brimmel: the display went away\nafter\n");
}

// One guard made inside another's time (the device's closer and its opener
// on two threads) ends first or last: either way stderr comes back.
TEST(QuietStderr, OverlappingGuardsGiveStderrBackInEitherOrder) {
  for (const bool innerEndsFirst : {true, false}) {
    const CapturedStderr captured;
    {
      std::optional<ScopedQuietStderr> outer(std::in_place);
      std::optional<ScopedQuietStderr> inner(std::in_place);
      complain("noise\n");
      sayOnStderr("said");
      if (innerEndsFirst) {
        inner.reset();
        outer.reset();
      } else {
        outer.reset();
        inner.reset();
      }
    }
    complain("after\n");
    EXPECT_EQ(captured.text(), "said\nafter\n") << "inner ends first: " << innerEndsFirst;
  }
}

}  // namespace
}  // namespace brimmel
