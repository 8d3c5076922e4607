/*
 * Feeds argument lists to parseCommandLine and checks the CommandLine that comes back: an action,
 * and with it the options to run with, the request to export or the text to print. Three tables
 * split the lists by that outcome, each with its own parameterised fixture: lists that start the
 * game, lists that print help, the version or a usage error, and lists that export. They all go
 * through parse(), which puts the program's name in front. The single tests at the end cover what
 * a table row cannot: calls that follow one another, and what the help and version texts contain.
 */
#include "launch/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimmel {
namespace {

using Action = CommandLine::Action;

// A text with no line break comes back whole: find gives npos, and substr takes that as up to the
// end.
std::string firstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

// The arguments are taken by value because the program's name is put in front of them, where
// argv[0] stands; a case's own list stays as it was, and an empty one still gives the parser one
// entry.
CommandLine parse(std::vector<const char*> args) {
  args.insert(args.begin(), "brimmel");
  return parseCommandLine(args);
}

// The options a case leaves out keep the defaults of LaunchOptions, so a row also says that its
// arguments change nothing else: {"--volume=0"} expects volume 0 and everything besides as in the
// row with no arguments.
struct RunCase {
  std::vector<const char*> args;
  LaunchOptions options;
};

class CommandLineRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(CommandLineRuns, StartsTheGameWithTheseOptions) {
  const RunCase& c = GetParam();
  const CommandLine line = parse(c.args);
  // Stops at a wrong action and shows the parser's text, which for a refused list is the reason.
  ASSERT_EQ(line.action, Action::run) << line.text;
  EXPECT_EQ(line.text, "");
  // The options are compared field by field, so one added to LaunchOptions goes unchecked until it
  // has its own line here.
  EXPECT_EQ(line.options.frontEnd, c.options.frontEnd);
  EXPECT_EQ(line.options.mute, c.options.mute);
  EXPECT_EQ(line.options.volume, c.options.volume);
  EXPECT_EQ(line.options.palette, c.options.palette);
  EXPECT_EQ(line.options.scaling, c.options.scaling);
  EXPECT_EQ(line.options.fullscreen, c.options.fullscreen);
  EXPECT_EQ(line.options.recordFile, c.options.recordFile);
  EXPECT_EQ(line.options.replayFile, c.options.replayFile);
  EXPECT_EQ(line.options.check, c.options.check);
}

// A value follows "=" or is the next argument, and the start of a name is enough if only one
// option has it: --vol can only be --volume. Of two front ends the later wins, and a "--" with
// nothing after it is accepted. Volumes 0 and 100 are the ends of the range; the table of errors
// has -1 and 101, just outside it.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineRuns,
    ::testing::Values(RunCase{{}, {}}, RunCase{{"--terminal"}, {.frontEnd = FrontEnd::terminal}},
                      RunCase{{"--window"}, {.frontEnd = FrontEnd::window}},
                      RunCase{{"--window", "--terminal"}, {.frontEnd = FrontEnd::terminal}},
                      RunCase{{"--mute"}, {.mute = true}}, RunCase{{"--volume=0"}, {.volume = 0}},
                      RunCase{{"--volume", "100"}, {.volume = 100}},
                      RunCase{{"--volume=37"}, {.volume = 37}}, RunCase{{"--vol=5"}, {.volume = 5}},
                      RunCase{{"--palette=vga"}, {.palette = PaletteChoice::vga}},
                      RunCase{{"--palette", "terminal"}, {.palette = PaletteChoice::terminal}},
                      RunCase{{"--scale=integer"}, {.scaling = Scaling::integer}},
                      RunCase{{"--scale=stretch"}, {.scaling = Scaling::stretch}},
                      RunCase{{"--scale", "aspect"}, {.scaling = Scaling::aspect}},
                      RunCase{{"--fullscreen", "--window"},
                              {.frontEnd = FrontEnd::window, .fullscreen = true}},
                      RunCase{{"--mute", "--volume=20", "--"}, {.mute = true, .volume = 20}},
                      RunCase{{"--record", "won.brimrec"}, {.recordFile = "won.brimrec"}},
                      RunCase{{"--replay=won.brimrec"}, {.replayFile = "won.brimrec"}},
                      RunCase{{"--check", "--replay", "won.brimrec"},
                              {.replayFile = "won.brimrec", .check = true}}));

// Only the first line is given, since the help goes on after it; for a usage error that line is
// the whole text.
struct PrintCase {
  std::vector<const char*> args;
  Action action;
  std::string firstLine;
};

class CommandLinePrints : public ::testing::TestWithParam<PrintCase> {};

TEST_P(CommandLinePrints, PrintsOneTextAndGivesItsStatus) {
  const PrintCase& c = GetParam();
  const CommandLine line = parse(c.args);
  EXPECT_EQ(line.action, c.action);
  EXPECT_EQ(firstLine(line.text), c.firstLine);
  // This has to stop the test, not just note a failure: back() on an empty string is undefined.
  ASSERT_FALSE(line.text.empty());
  EXPECT_EQ(line.text.back(), '\n');
  EXPECT_EQ(line.exitStatus(), c.action == Action::usageError ? 2 : 0);
  if (c.action == Action::usageError) {
    // The first line break found is also the last character, so the message has no second line.
    EXPECT_EQ(line.text.find('\n'), line.text.size() - 1) << "one line: " << line.text;
  }
}

// A std::string and not a plain literal, so that the rows can join their messages to it with +;
// two literals cannot be added.
const std::string kTryHelp = "; try 'brimmel --help'";

// The order of the arguments matters in some rows: --help is acted on before the parser gets to
// --bogus, and after "--" even --mute is a plain argument, which the game does not take. --v could
// be two options and is refused with both named. An unknown option is named without its value, so
// --bogus=3 reads like --bogus. The numeric scales depend on the rest of the list: 2 is refused
// without --export, and 3 even with it.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLinePrints,
    ::testing::Values(
        PrintCase{{"--help"}, Action::help, "Usage: brimmel [OPTION]..."},
        PrintCase{{"-h"}, Action::help, "Usage: brimmel [OPTION]..."},
        PrintCase{{"--mute", "--help", "--bogus"}, Action::help, "Usage: brimmel [OPTION]..."},
        PrintCase{{"--version"}, Action::version, "brimmel " BRIMMEL_VERSION},
        PrintCase{{"-V"}, Action::version, "brimmel " BRIMMEL_VERSION},
        PrintCase{{"--bogus"}, Action::usageError, "brimmel: unknown option '--bogus'" + kTryHelp},
        PrintCase{
            {"--bogus=3"}, Action::usageError, "brimmel: unknown option '--bogus'" + kTryHelp},
        PrintCase{{"-x"}, Action::usageError, "brimmel: unknown option '-x'" + kTryHelp},
        PrintCase{{"--v"},
                  Action::usageError,
                  "brimmel: ambiguous option '--v' (--version or --volume?)" + kTryHelp},
        PrintCase{{"--volume"},
                  Action::usageError,
                  "brimmel: option '--volume' needs a value" + kTryHelp},
        PrintCase{
            {"--scale"}, Action::usageError, "brimmel: option '--scale' needs a value" + kTryHelp},
        PrintCase{{"--mute=yes"},
                  Action::usageError,
                  "brimmel: option '--mute' takes no value" + kTryHelp},
        PrintCase{{"--help=me"},
                  Action::usageError,
                  "brimmel: option '--help' takes no value" + kTryHelp},
        PrintCase{
            {"--volume=loud"},
            Action::usageError,
            "brimmel: bad value 'loud' for --volume (a whole number from 0 to 100)" + kTryHelp},
        PrintCase{
            {"--volume=101"},
            Action::usageError,
            "brimmel: bad value '101' for --volume (a whole number from 0 to 100)" + kTryHelp},
        PrintCase{{"--volume=-1"},
                  Action::usageError,
                  "brimmel: bad value '-1' for --volume (a whole number from 0 to 100)" + kTryHelp},
        PrintCase{{"--volume=5x"},
                  Action::usageError,
                  "brimmel: bad value '5x' for --volume (a whole number from 0 to 100)" + kTryHelp},
        PrintCase{{"--volume="},
                  Action::usageError,
                  "brimmel: bad value '' for --volume (a whole number from 0 to 100)" + kTryHelp},
        PrintCase{
            {"--scale=big"},
            Action::usageError,
            "brimmel: bad value 'big' for --scale (aspect, integer or stretch; 1 or 2 for a GIF)" +
                kTryHelp},
        PrintCase{
            {"--scale=3", "--export=a.gif", "--from=a.brimrec"},
            Action::usageError,
            "brimmel: bad value '3' for --scale (aspect, integer or stretch; 1 or 2 for a GIF)" +
                kTryHelp},
        PrintCase{{"--export=a.gif"},
                  Action::usageError,
                  "brimmel: --export needs --from=FILE, the recording" + kTryHelp},
        PrintCase{{"--from=a.brimrec"},
                  Action::usageError,
                  "brimmel: --from goes with --export=OUT" + kTryHelp},
        PrintCase{{"--scale=2", "--window"},
                  Action::usageError,
                  "brimmel: --scale=1 or 2 is for --export to a GIF" + kTryHelp},
        PrintCase{{"--export"},
                  Action::usageError,
                  "brimmel: option '--export' needs a value" + kTryHelp},
        PrintCase{{"--palette=rgb"},
                  Action::usageError,
                  "brimmel: bad value 'rgb' for --palette (vga or terminal)" + kTryHelp},
        PrintCase{{"--check"}, Action::usageError, "brimmel: --check needs --replay" + kTryHelp},
        PrintCase{{"--record=a", "--replay=b"},
                  Action::usageError,
                  "brimmel: --record and --replay do not go together" + kTryHelp},
        PrintCase{{"--record="},
                  Action::usageError,
                  "brimmel: bad value '' for --record (a file name)" + kTryHelp},
        PrintCase{{"play"}, Action::usageError, "brimmel: unexpected argument 'play'" + kTryHelp},
        PrintCase{{"--mute", "play", "--window"},
                  Action::usageError,
                  "brimmel: unexpected argument 'play'" + kTryHelp},
        PrintCase{{"--", "--mute"},
                  Action::usageError,
                  "brimmel: unexpected argument '--mute'" + kTryHelp}));

// The request is filled by position in the rows: output, recording, scale.
struct ExportCase {
  std::vector<const char*> args;
  ExportRequest request;
};

class CommandLineExports : public ::testing::TestWithParam<ExportCase> {};

TEST_P(CommandLineExports, ExportsWithThisRequest) {
  const CommandLine line = parse(GetParam().args);
  // As with the runs, a refused list stops here and shows its message, before the request is
  // looked at.
  ASSERT_EQ(line.action, Action::exportRecording) << line.text;
  EXPECT_EQ(line.exportRequest.output, GetParam().request.output);
  EXPECT_EQ(line.exportRequest.recording, GetParam().request.recording);
  // The scale is 1 when no --scale is given, and also when a later --scale=aspect takes the place
  // of an earlier 2.
  EXPECT_EQ(line.exportRequest.scale, GetParam().request.scale);
}

// The names are only names: whatever they look like, nothing is read from
// them here.
INSTANTIATE_TEST_SUITE_P(
    Exports, CommandLineExports,
    ::testing::Values(
        ExportCase{{"--export=win.gif", "--from=win.brimrec"}, {"win.gif", "win.brimrec", 1}},
        ExportCase{{"--from", "a", "--export", "b.cast"}, {"b.cast", "a", 1}},
        ExportCase{{"--export=w.gif", "--from=w", "--scale=2"}, {"w.gif", "w", 2}},
        ExportCase{{"--scale", "2", "--exp=w.gif", "--fr=--help"}, {"w.gif", "--help", 2}},
        // The last --scale counts, as for any option.
        ExportCase{{"--scale=2", "--scale=aspect", "--export=w.gif", "--from=w"},
                   {"w.gif", "w", 1}},
        // A name of no export is runExport's to refuse.
        ExportCase{{"--export=notes.txt", "--from=w"}, {"notes.txt", "w", 1}}));

// The two refused lists break off at different points, one at a bad value and one at a stray
// argument. A parse position or an error kept from either would spoil the third call, which must
// start from the first argument again.
TEST(CommandLine, AnEarlierCallLeavesNoTraceInTheNext) {
  EXPECT_EQ(parse({"--volume=loud"}).action, Action::usageError);
  EXPECT_EQ(parse({"--mute", "stray"}).action, Action::usageError);
  EXPECT_EQ(parse({"--mute"}).action, Action::run);
}

TEST(CommandLine, HelpNamesEveryOptionAndTheWayOut) {
  const std::string help = parse({"--help"}).text;
  // These are plain substring searches, so they show that a spelling occurs somewhere in the help,
  // not that it has a line of its own.
  for (const char* option :
       {"--help", "--version", "--terminal", "--window", "--mute", "--volume=N", "--palette=NAME",
        "--scale=NAME", "--fullscreen", "--export=OUT", "--from=FILE", "--scale=2"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
  for (const char* key : {"Ctrl-C twice", "Ctrl-Z"})
    EXPECT_NE(help.find(key), std::string::npos) << key;
  // Where F12's pictures go, as the window's pictures folder finds it.
  for (const char* folder : {"pictures folder", "~/Pictures", "home folder"})
    EXPECT_NE(help.find(folder), std::string::npos) << folder;
  // Walks the help line by line: `end` is the next line break and `begin` the character after the
  // last one, so end - begin is the line's length without its break, and 0 for an empty line. It
  // counts bytes, with 80 still allowed. Text after the last line break would not be measured, but
  // the table above requires the help to end in one.
  std::size_t begin = 0;
  for (std::size_t end; (end = help.find('\n', begin)) != std::string::npos; begin = end + 1)
    EXPECT_LE(end - begin, 80u) << help.substr(begin, end - begin);
}

// The licence may stand anywhere in the text; the table above fixes only the first line, with the
// version number.
TEST(CommandLine, VersionNamesTheLicence) {
  EXPECT_NE(parse({"--version"}).text.find("GPL-2.0-or-later"), std::string::npos);
}

}  // namespace
}  // namespace brimmel
