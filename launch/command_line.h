#pragma once

#include <span>
#include <string>

#include "host/launch_options.h"
#include "launch/export_command.h"

namespace brimmel {

// What the program does with its command line: start the game with the
// options, export a recording, or print a text and exit without touching
// the terminal.
struct CommandLine {
  enum class Action {
    run,              // start the game with `options`
    help,             // print `text` on standard output, exit 0
    version,          // print `text` on standard output, exit 0
    usageError,       // print `text` (one line) on standard error, exit 2
    exportRecording,  // write `exportRequest`'s file; no front end starts
  };

  Action action = Action::run;
  LaunchOptions options;
  ExportRequest exportRequest;
  std::string text;  // ends in a newline; empty for run

  // The exit status of a command line that does not run the game.
  int exitStatus() const { return action == Action::usageError ? 2 : 0; }
};

// Reads `args` (argv[0] first) with GNU conventions: `--opt=value` and
// `--opt value`, unambiguous abbreviations, `--` ends the options. The first
// problem found decides: an unknown option, a missing or bad value, or an
// argument that is not an option. getopt_long keeps its place in globals, so
// calls must not overlap; `args` is left as it was.
CommandLine parseCommandLine(std::span<const char* const> args);

}  // namespace brimmel
