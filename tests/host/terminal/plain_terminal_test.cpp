/*
 * Checks the plain terminal in both directions: the text PlainTranscript writes, and the keys
 * PlainKeyDecoder reads. For writing, a case is a list of steps, each a picture, a set of
 * standstill reasons or an announcement, and one transcript takes them all, because what it writes
 * depends on what it wrote before. For reading, the bytes go in one at a time, and a flush stands
 * for the pause after which nothing more is expected.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/terminal/plain_keys.h"
#include "host/terminal/plain_transcript.h"

namespace brimmel::testing {
namespace {

// A picture with `text` from column 1 of `row` and the cursor at `column`
// of that row, shown (line input waits) or not.
ScreenImage promptPicture(int row, const std::string& text, int column, bool cursorShown = true) {
  // Text starts at column 1, so "? n" fills columns 1 to 3 and a cursor at 4 stands just behind
  // it.
  ScreenImage image;
  for (std::size_t i = 0; i < text.size(); ++i)
    image.at(row, static_cast<int>(i) + 1).code = static_cast<std::uint8_t>(text[i]);
  image.cursorRow = row;
  image.cursorColumn = column;
  // The cursor's shape is what tells the transcript whether a line is being typed; with it hidden,
  // the picture's text isn't written.
  image.cursorShape = cursorShown ? CursorShape::underline : CursorShape::hidden;
  return image;
}

// The helpers below fill one of the three and leave the others empty; the test looks at them in
// this order.
struct Step {
  std::optional<ScreenImage> picture;  // else the reasons, else the announcement
  std::optional<StillReasons> still;
  Announcement announcement;
  std::string written;
};
Step picture(const ScreenImage& image, std::string written) {
  return Step{image, std::nullopt, {}, std::move(written)};
}
Step announced(std::vector<std::string> lines, std::string written) {
  return Step{std::nullopt, std::nullopt, {std::move(lines), false}, std::move(written)};
}
// Gathers the reasons into one set of bits. An empty list gives 0, which is how a case says that
// time goes on.
Step still(std::initializer_list<StillReason> reasons, std::string written) {
  std::uint8_t bits = 0;
  for (StillReason reason : reasons)
    bits |= StillReasons::bitOf(reason);
  return Step{std::nullopt, StillReasons::of(bits), {}, std::move(written)};
}

struct TranscriptCase {
  const char* name;
  std::vector<Step> steps;
};

class PlainTranscriptWrites : public ::testing::TestWithParam<TranscriptCase> {};

TEST_P(PlainTranscriptWrites, TheseBytesForEachStep) {
  // One transcript for the whole case: a new one for each step would write the full prompt again
  // instead of the difference.
  PlainTranscript transcript;
  int index = 0;
  for (const Step& step : GetParam().steps) {
    const std::string written = step.picture ? transcript.show(*step.picture)
                                : step.still ? transcript.timeStandsStill(*step.still)
                                             : transcript.announce(step.announcement);
    EXPECT_EQ(written, step.written) << "step " << index;
    ++index;
  }
}

// Only differences are written. Going from "? abc" with the cursor at 4 to "? aXc" with it at 5
// writes "Xc", which ends at column 6, then one backspace. A character taken away is blanked by
// "\b \b". "?" with the cursor at 3 writes "? ", filling the gap. Escape and bell are taken out of
// announcements, but the same codes in a picture are glyphs and come out as Unicode. Messages
// begin on a new line if one is being typed, and after a standstill the unchanged prompt is
// written out in full again.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlainTranscriptWrites,
    ::testing::Values(
        TranscriptCase{"linesOfTheirOwnAndNoControls",
                       {announced({"Is it:", "A. \x1b[2JGreed\x07"}, "Is it:\nA. [2JGreed\n")}},
        TranscriptCase{"aPictureWithNoCursorWritesNothing",
                       {picture(promptPicture(5, "The Saga Of Brimmel", 1, false), "")}},
        TranscriptCase{
            "thePromptThenEachKeyThenTheEnd",
            {picture(promptPicture(15, "?", 3), "? "), picture(promptPicture(15, "? n", 4), "n"),
             picture(promptPicture(16, "", 1, false), "\n")}},
        TranscriptCase{"backspaceBlanksWhatWasFreed",
                       {picture(promptPicture(15, "? ab", 5), "? ab"),
                        picture(promptPicture(15, "? a", 4), "\b \b")}},
        TranscriptCase{"theCursorMovesBackAndTheMiddleIsWrittenAgain",
                       {picture(promptPicture(15, "? abc", 6), "? abc"),
                        picture(promptPicture(15, "? abc", 4), "\b\b"),
                        picture(promptPicture(15, "? aXc", 5), "Xc\b")}},
        TranscriptCase{"glyphsAsUnicode",
                       {picture(promptPicture(15, "? \x01\x1b", 5), "? \u263A\u2190")}},
        TranscriptCase{"anAnnouncementEndsTheTypedLineFirst",
                       {picture(promptPicture(15, "? Y,N", 6), "? Y,N"),
                        announced({"Redo from start"}, "\nRedo from start\n"),
                        picture(promptPicture(18, "?", 3), "? ")}},
        TranscriptCase{
            "timeStandingStillIsSaidOnceEachWay",
            {still({}, ""), still({StillReason::suspended}, "Time stands still: suspended.\n"),
             still({StillReason::suspended}, ""), still({}, "Time goes on.\n"), still({}, "")}},
        TranscriptCase{
            "theReasonThatSpeaksChanges",
            {still({StillReason::suspended}, "Time stands still: suspended.\n"),
             still({StillReason::suspended, StillReason::paused}, "Time stands still: paused.\n"),
             still({StillReason::suspended}, "Time stands still: suspended.\n")}},
        TranscriptCase{
            "aStandstillAtAPromptHasALineOfItsOwnAndTheLineComesBack",
            {picture(promptPicture(15, "? n", 4), "? n"),
             still({StillReason::suspended}, "\nTime stands still: suspended.\n"),
             still({}, "Time goes on.\n"), picture(promptPicture(15, "? n", 4), "? n")}}),
    [](const auto& info) { return std::string(info.param.name); });

struct KeysCase {
  const char* name;
  std::string bytes;
  bool flushed;  // no byte came after them for a while
  std::vector<TerminalKey> keys;
};

TerminalKey character(std::uint8_t code) {
  return TerminalKey{TerminalKey::Kind::key, characterKey(code)};
}
TerminalKey scan(ScanCode code) {
  return TerminalKey{TerminalKey::Kind::key, scanKey(code)};
}
// A key that went down but has no PC code, the same default value the decoder is expected to give.
const TerminalKey kNoCode{};

class PlainKeys : public ::testing::TestWithParam<KeysCase> {};

TEST_P(PlainKeys, DecodeToTheseKeys) {
  PlainKeyDecoder decoder;
  std::vector<TerminalKey> keys;
  for (char byte : GetParam().bytes) {
    // A byte yields at most one key and often none, as inside a sequence, so an empty result is
    // normal and not an error.
    if (auto key = decoder.feed(static_cast<std::uint8_t>(byte))) keys.push_back(*key);
  }
  // A lone Esc may be the start of a sequence, so the decoder holds it back. Only the flush
  // settles that it was the Esc key.
  if (GetParam().flushed) {
    if (auto key = decoder.flush()) keys.push_back(*key);
  }
  EXPECT_EQ(keys, GetParam().keys);
  // After a flush nothing may be left waiting. Cases without one skip this check, since a
  // held-back Esc is right there.
  EXPECT_FALSE(GetParam().flushed && decoder.waiting());
}

// The same "\x1b" gives 27 when flushed and nothing when not. Esc directly followed by a letter is
// taken as Alt with that letter, one key without a code, and the '4' behind it is read normally.
// Unknown or cut-short sequences also shrink to a single key without a code, so their bytes never
// show up as typing. The two bytes of an accented letter make one key, 130.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlainKeys,
    ::testing::Values(
        KeysCase{"digitsAndSpace", "47 ", false, {character('4'), character('7'), character(' ')}},
        KeysCase{"enterAndBackspace", "\r\x7f", false, {character(13), character(8)}},
        KeysCase{"arrowsInBothCursorModes",
                 "\x1b[A\x1bOD",
                 false,
                 {scan(ScanCode::up), scan(ScanCode::left)}},
        KeysCase{"delAndCtrlLeft",
                 "\x1b[3~\x1b[1;5D",
                 false,
                 {scan(ScanCode::del), scan(ScanCode::ctrlLeft)}},
        KeysCase{"escAloneOnceNothingFollows", "\x1b", true, {character(27)}},
        KeysCase{"escWaitsForWhatFollows", "\x1b", false, {}},
        KeysCase{"altWithALetterHasNoCode", "\x1bx4", false, {kNoCode, character('4')}},
        KeysCase{"anUnknownSequenceHasNoCode", "\x1b[99~n", false, {kNoCode, character('n')}},
        KeysCase{"aSequenceCutShortHasNoCode", "\x1b[1;", true, {kNoCode}},
        KeysCase{"utf8IntoTheCodePage", "\xc3\xa9", false, {character(130)}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brimmel::testing
