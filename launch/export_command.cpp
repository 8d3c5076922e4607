/*
 * Turns a recording into an export file by replaying it. The format is taken from the output's
 * name, and the recording is read and parsed whole, before the writer is opened, so a bad name or
 * recording returns earlier than that. The replay then drives an ExportObserver, which passes each
 * event to the writer and its time to the progress bar. The summary is printed once the writer has
 * finished.
 */
#include "launch/export_command.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "host/export/export_format.h"
#include "host/export/export_progress.h"
#include "replay/virtual_replay.h"

namespace brimmel {
namespace {

// Hands what the replay shows and sounds to the writer, and how far it has
// come to the progress bar.
class ExportObserver final : public ReplayObserver {
 public:
  ExportObserver(ExportWriter& writer, ExportProgress& progress)
      : writer_(writer), progress_(progress) {}

  void picture(Nanos at, const ScreenImage& image) override {
    writer_.picture(at, image);
    progress_.reached(at);
  }
  void tone(const ToneChange& change) override {
    writer_.tone(change);
    progress_.reached(change.at);
  }
  void bell(Nanos at) override {
    writer_.bell(at);
    progress_.reached(at);
  }

 private:
  // Both are borrowed and have to outlive the observer; runExport declares them before it.
  ExportWriter& writer_;
  ExportProgress& progress_;
};

// A file's bytes, or why they cannot be read.
struct FileText {
  // Set even for an empty file; when unset, `problem` holds the reason.
  std::optional<std::string> text;
  std::string problem;
};

FileText readWholeFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return {std::nullopt, std::strerror(errno)};
  std::string text;
  char buffer[65'536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    text.append(buffer, got);
  // fread returns 0 at the end of the file and on an error alike, so ferror decides. errno is kept
  // before fclose can overwrite it.
  const int error = std::ferror(file) != 0 ? errno : 0;
  std::fclose(file);
  if (error != 0) return {std::nullopt, std::strerror(error)};
  return {std::move(text), {}};
}

int failing(std::FILE* err, int status, const std::string& line) {
  std::fprintf(err, "brimmel: %s\n", line.c_str());
  return status;
}

}  // namespace

int runExport(const ExportRequest& request, std::FILE* out, std::FILE* err) {
  const std::optional<ExportFormat> format = exportFormatOf(request.output);
  if (!format) {
    return failing(err, 2, request.output + ": not a name of an export (.cast, .gif or .wav)");
  }
  const FileText file = readWholeFile(request.recording);
  if (!file.text) return failing(err, 2, request.recording + ": " + file.problem);
  auto read = readRecording(*file.text);
  if (const auto* error = std::get_if<RecordingError>(&read)) {
    return failing(err, 2, error->describe(request.recording));
  }
  // Refers into `read`, which therefore has to stay as it is until the function returns.
  const Recording& recording = std::get<Recording>(read);

  const auto started = std::chrono::steady_clock::now();
  ExportProgress progress([err](const std::string& bar) { std::fputs(bar.c_str(), err); },
                          isatty(fileno(err)) == 1, recording.end.timePlayed,
                          [started] {
                            return std::chrono::duration_cast<std::chrono::nanoseconds>(
                                       std::chrono::steady_clock::now() - started)
                                .count();
                          });
  ReplayOutcome outcome;
  try {
    const std::unique_ptr<ExportWriter> writer = openExport(*format, request.output, request.scale);
    ExportObserver observer(*writer, progress);
    outcome = replayOnVirtualHost(recording, &observer);
    // Inside the try, so an ExportError from finishing is reported with status 1 like one from
    // opening.
    writer->finish(outcome.timePlayed);
  } catch (const ExportError& error) {
    // The bar shares `err` with the error line, so it is ended first.
    progress.done();
    return failing(err, 1, error.what());
  }
  progress.done();
  // With an error code file_size does not throw; on failure it returns the largest uintmax_t,
  // which goes into the summary as it is.
  std::error_code ignored;
  const std::uintmax_t size = std::filesystem::file_size(request.output, ignored);
  std::fprintf(out, "%s\n",
               exportSummary(request.output, size, outcome.pictures, outcome.timePlayed).c_str());
  // By now the file is finished and its summary printed, so a departure adds only a line on `err`
  // and status 1.
  if (!outcome.exact) {
    return failing(err, 1,
                   request.recording + ": the replay departed from the recording (" +
                       outcome.departure + "); " + request.output + " holds the game up to there");
  }
  return 0;
}

}  // namespace brimmel
