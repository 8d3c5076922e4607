/*
 * Checks what an export tells its user: the progress bar on a terminal, the closing summary line,
 * and the format picked from a file name. The bar is driven by a fake elapsed time and its output
 * collected in a list, so the tests need neither a terminal nor real waiting.
 */
#include "host/export/export_progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/export/export_format.h"

namespace brimmel::testing {
namespace {

constexpr Nanos kSecond = 1'000'000'000;

struct ExportRun {
  const char* name;
  bool terminal;
  // Real time elapsed at each report, the recording's time reached then.
  std::vector<std::pair<Nanos, Nanos>> reports;
  std::vector<std::string> expected;  // what standard error is given, done() included
};
// GoogleTest finds this overload by argument-dependent lookup and prints a case by its name
// instead of its raw bytes.
void PrintTo(const ExportRun& param, std::ostream* out) {
  *out << param.name;
}

class ExportProgressBar : public ::testing::TestWithParam<ExportRun> {};

TEST_P(ExportProgressBar, ShowsOnATerminalOnlyAfterASecondAndGoesAwayAtTheEnd) {
  const ExportRun& run = GetParam();
  std::vector<std::string> written;
  Nanos elapsed = 0;
  ExportProgress progress([&](const std::string& text) { written.push_back(text); }, run.terminal,
                          40 * kSecond, [&] { return elapsed; });
  for (const auto& [now, at] : run.reports) {
    // The progress reads this variable through its callback, so it must be set before each report.
    elapsed = now;
    progress.reached(at);
  }
  progress.done();
  EXPECT_EQ(written, run.expected);
}

// Carriage return, then the terminal's erase to the end of the line: each drawing replaces the
// last, and one alone clears the bar.
const std::string kErase = "\r\x1b[K";

// A report at exactly one second draws nothing, while one a nanosecond later does. There 10 of 40
// seconds gives 25% and 10 of the 40 marks. The report some 50 ms after that is dropped, and the
// one at 1.2 s is drawn. Where no bar was shown, done() writes nothing either.
INSTANTIATE_TEST_SUITE_P(
    Runs, ExportProgressBar,
    ::testing::Values(
        ExportRun{"within_a_second",
                  true,
                  {{0, 0}, {kSecond / 2, 20 * kSecond}, {kSecond, 40 * kSecond}},
                  {}},
        ExportRun{
            "to_a_log", false, {{2 * kSecond, 10 * kSecond}, {3 * kSecond, 40 * kSecond}}, {}},
        ExportRun{"longer",
                  true,
                  {{kSecond / 2, 4 * kSecond},
                   {kSecond + 1, 10 * kSecond},
                   // Too soon after the last to be drawn again.
                   {kSecond + 50'000'000, 11 * kSecond},
                   {kSecond + 200'000'000, 30 * kSecond}},
                  {kErase + "[##########..............................]  25%  0:10.00 of 0:40.00",
                   kErase + "[##############################..........]  75%  0:30.00 of 0:40.00",
                   kErase}}),
    [](const auto& info) { return std::string(info.param.name); });

// Sizes go in steps of 1000 with one decimal, and below that in plain bytes. Minutes run on past
// 60, so 3'661 seconds is 61:01.00, and 5 ms still shows as 0:00.00.
TEST(ExportSummary, SaysWhatWasWrittenHowBigHowManyPicturesAndHowLong) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {exportSummary("a.wav", 999, 1, 5'000'000),
       "brimmel: wrote a.wav: 999 bytes, 1 picture, 0:00.00"},
      {exportSummary("win.gif", 16'103, 77, 39'553'284'498),
       "brimmel: wrote win.gif: 16.1 kB, 77 pictures, 0:39.55"},
      {exportSummary("w.cast", 3'797'160, 2, 3'661'000'000'000),
       "brimmel: wrote w.cast: 3.8 MB, 2 pictures, 61:01.00"},
  };
  for (const auto& [line, expected] : cases)
    EXPECT_EQ(line, expected);
}

// Case doesn't matter, only the last extension of the last path component counts, and a name that
// is nothing but a dot and letters, such as .gif, has none.
TEST(ExportFormat, IsChosenByTheNamesExtensionAlone) {
  const std::vector<std::pair<std::string, std::optional<ExportFormat>>> cases{
      {"game.cast", ExportFormat::cast},
      {"out/Game.GIF", ExportFormat::gif},
      {"a.b.wav", ExportFormat::wav},
      {"game.png", std::nullopt},
      {"game", std::nullopt},
      {".gif", std::nullopt},
      {"dir.gif/game", std::nullopt},
      {"dir/.wav", std::nullopt},
      {"game.gif.txt", std::nullopt},
  };
  for (const auto& [path, format] : cases)
    EXPECT_EQ(exportFormatOf(path), format) << path;
}

}  // namespace
}  // namespace brimmel::testing
