// Reads the command line, then wires the real host (terminal or window, SDL
// sound, real period clock) to the console and runs the game, recording it
// where asked; or replays a recording, in real time or on the virtual host,
// or exports one from there as a cast, a GIF or a WAV.
#include <cstdio>
#include <optional>
#include <span>

#include "console/console.h"
#include "console/recorder.h"
#include "game/game.h"
#include "host/pc/recording_file.h"
#include "launch/command_line.h"
#include "launch/real_host.h"
#include "launch/real_time_replay.h"
#include "replay/replay_check.h"

int main(int argc, char* argv[]) {
  const brimmel::CommandLine line =
      brimmel::parseCommandLine(std::span<const char* const>(argv, static_cast<std::size_t>(argc)));
  if (line.action == brimmel::CommandLine::Action::exportRecording) {
    return brimmel::runExport(line.exportRequest, stdout, stderr);
  }
  if (line.action != brimmel::CommandLine::Action::run) {
    // Nothing has touched the terminal or a display yet.
    std::fputs(line.text.c_str(), line.exitStatus() == 0 ? stdout : stderr);
    return line.exitStatus();
  }
  const brimmel::LaunchOptions& options = line.options;
  if (options.check) return brimmel::checkRecording(options.replayFile, stdout, stderr);
  if (!options.replayFile.empty()) return brimmel::replayInRealTime(options);

  // The file is made before the terminal is taken, so that a problem with it
  // is told on a plain terminal.
  std::optional<brimmel::RecordingFile> recordingFile;
  if (!options.recordFile.empty()) {
    recordingFile.emplace(options.recordFile);
    if (!recordingFile->opened()) {
      std::fprintf(stderr, "brimmel: cannot write %s: %s\n", options.recordFile.c_str(),
                   recordingFile->problem().c_str());
      return 1;
    }
  }
  brimmel::RealHost host(options);
  brimmel::Console console(host.platform());
  std::optional<brimmel::Recorder> recorder;
  if (recordingFile) {
    recorder.emplace(*recordingFile, "brimmel " BRIMMEL_VERSION, console, host.platform().clock);
    console.watchInput(*recorder);
    host.witnessEndings(*recorder);
  }
  host.connect(console.keySink());
  brimmel::runGame(console);
}
