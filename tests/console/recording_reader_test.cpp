/*
 * Checks how recordings are read, from both sides. One well-formed sample text is parsed and
 * written back, and the result must match it byte for byte. The same sample, with one line
 * swapped, dropped or cut, then supplies nearly all the texts that must be refused. Those are
 * written to disk and go through checkRecording, so the wording of the error, the line number and
 * the exit status are tested together. Editing the sample therefore shifts the line numbers and
 * stamps that the table of refusals expects.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

#include "console/recording.h"
#include "replay/replay_check.h"

namespace brimmel {
namespace {

// One line of each kind, in the order and form the recorder writes them.
const std::string kGood =
    "brimrec 1\n"
    "program brimmel 0.1.0\n"
    "check 1 1 0123abcd 1,1,hidden 050000 811c9dc5\n"
    "press 1 1000 c120\n"
    "time 3 12:00:00.00\n"
    "down 4 2000\n"
    "press 5 3000 s72\n"
    "break 6 4000\n"
    "check 2 7 89abcdef 20,81,underline 0a0b0c 00000001\n"
    "end program 5000 42\n";

TEST(RecordingReader, ReadsEveryKindOfLineAndWritesItBackTheSame) {
  auto read = readRecording(kGood);
  // The error is fetched only when the assertion fails, which is when the variant holds one, so
  // the std::get in the message does not throw on success.
  ASSERT_TRUE(std::holds_alternative<Recording>(read))
      << std::get<RecordingError>(read).describe("good");
  const Recording& recording = std::get<Recording>(read);
  EXPECT_EQ(recording.program, "brimmel 0.1.0");
  std::string written = formatFirstLines(recording.program);
  for (const RecordingEntry& entry : recording.entries)
    written += formatEntry(entry);
  written += formatEnd(recording.end);
  EXPECT_EQ(written, kGood);
  // Ten lines less the two heading lines and the end line leave seven entries. The assertion must
  // come before the indexing below; entry 4 is the fifth of them, "press 5 3000 s72".
  ASSERT_EQ(recording.entries.size(), 7u);
  EXPECT_EQ(std::get<RecordedInput>(recording.entries[4]),
            (RecordedInput{5, 3000, InputKind::press, scanKey(ScanCode::up)}));
  EXPECT_EQ(recording.end.pictures, 42u);
}

// kGood with line `line` (1-based) replaced by `text`, or removed when
// `text` is null.
std::string withLine(int line, const char* text) {
  std::string out;
  std::size_t start = 0;
  for (int n = 1; start < kGood.size(); ++n) {
    // The end lies one past the newline, so each piece keeps its own line end. This relies on
    // kGood ending in a newline: without one, find would give npos, the sum would wrap to 0 and
    // the loop would start over for ever.
    const std::size_t end = kGood.find('\n', start) + 1;
    if (n != line) {
      out += kGood.substr(start, end - start);
    } else if (text != nullptr) {
      out += std::string(text) + "\n";
    }
    start = end;
  }
  return out;
}

struct BadFile {
  // Becomes part of the file name and the test name, so it must be unique and hold only letters,
  // digits and underscores.
  const char* name;
  std::string text;
  const char* error;  // after "FILE:"
};

class RecordingReaderRefuses : public ::testing::TestWithParam<BadFile> {};

// Each through the whole path of `--replay FILE --check`: one line on the
// error stream, status 2, nothing replayed.
TEST_P(RecordingReaderRefuses, WithOneLineNamingTheLineAndStatusTwo) {
  const auto path = std::filesystem::path(::testing::TempDir()) /
                    (std::string("bad_") + GetParam().name + ".brimrec");
  // Binary mode keeps "\r" and "\n" as given on every platform. The unnamed stream is destroyed at
  // the end of this statement, which flushes and closes the file before checkRecording opens it.
  std::ofstream(path, std::ios::binary) << GetParam().text;
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ASSERT_TRUE(out != nullptr && err != nullptr);
  EXPECT_EQ(checkRecording(path.string(), out, err), 2);
  // Closes the stream after reading it, so it can be called only once for each.
  const auto contents = [](std::FILE* file) {
    std::rewind(file);
    std::string text;
    // An int keeps a byte of 0xFF apart from EOF.
    for (int c; (c = std::fgetc(file)) != EOF;)
      text.push_back(static_cast<char>(c));
    std::fclose(file);
    return text;
  };
  EXPECT_EQ(contents(out), "");
  EXPECT_EQ(contents(err), "brimmel: " + path.string() + ":" + GetParam().error + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Table, RecordingReaderRefuses,
    ::testing::Values(
        BadFile{"empty", "", "1: not a recording"},
        BadFile{"picture", "\x89PNG\r\n\x1a\n\0\0", "1: not a recording"},
        BadFile{"other_text", withLine(1, "brimrec"), "1: not a recording"},
        BadFile{"newer", withLine(1, "brimrec 2"),
                "1: format version 2 is newer than this program reads (1)"},
        BadFile{"no_program", withLine(2, "brimmel 0.1.0"), "2: a bad program line"},
        BadFile{"cut_in_a_line", kGood.substr(0, kGood.size() - 4),
                "10: cut off: the last line has no end"},
        BadFile{"cut_before_the_end", withLine(10, nullptr), "9: cut off: no end line"},
        BadFile{"look_back", withLine(7, "press 2 3000 s72"),
                "7: stamp out of order: look 2 after look 4"},
        BadFile{"time_back", withLine(7, "press 5 1500 s72"),
                "7: stamp out of order: time 1500 after time 2000"},
        BadFile{"end_before_last_key", withLine(10, "end program 3999 42"),
                "10: stamp out of order: time 3999 after time 4000"},
        BadFile{"character_zero", withLine(4, "press 1 1000 c0"),
                "4: key c0 is none a keyboard gives"},
        BadFile{"character_256", withLine(4, "press 1 1000 c256"),
                "4: key c256 is none a keyboard gives"},
        BadFile{"keypad_five_scan", withLine(4, "press 1 1000 s76"),
                "4: key s76 is none a keyboard gives"},
        BadFile{"scan_zero", withLine(4, "press 1 1000 s0"), "4: key s0 is none a keyboard gives"},
        BadFile{"character_with_a_leading_zero", withLine(4, "press 1 1000 c0120"),
                "4: key c0120 is none a keyboard gives"},
        BadFile{"key_by_name", withLine(4, "press 1 1000 x"), "4: key x is none a keyboard gives"},
        BadFile{"negative_time", withLine(6, "down 4 -2000"), "6: a bad down line"},
        BadFile{"huge_look", withLine(6, "down 99999999999999999999999 2000"),
                "6: a bad down line"},
        BadFile{"hour_24", withLine(5, "time 3 24:00:00.00"), "5: a bad time line"},
        BadFile{"checkpoint_skipped",
                withLine(9, "check 3 7 89abcdef 20,81,underline 0a0b0c 00000001"),
                "9: checkpoint 3 where 2 belongs"},
        BadFile{"cursor_off_screen",
                withLine(9, "check 2 7 89abcdef 26,1,underline 0a0b0c 00000001"),
                "9: a bad check line"},
        BadFile{"capital_hash", withLine(9, "check 2 7 89ABCDEF 20,81,underline 0a0b0c 00000001"),
                "9: a bad check line"},
        BadFile{"unknown_line", withLine(8, "jump 6 4000"),
                "8: not a line of a recording: \"jump 6 4000\""},
        BadFile{"windows_line_end", withLine(8, "break 6 4000\r"), "8: a bad break line"},
        BadFile{"after_the_end", kGood + "press 9 9000 c1\n", "11: a line after the end line"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brimmel
