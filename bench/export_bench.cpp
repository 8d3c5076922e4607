// The exports' cost: the winning game's recording replayed on the virtual
// host into each writer, as `brimmel --export` does (the replay alone
// beside them), and each writer alone over what games of 1 to 8 times the
// winning game's length show and sound, to see how the cost grows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "console/recorder.h"
#include "host/export/export_format.h"
#include "replay/virtual_replay.h"
#include "tests/support/winning_game.h"

namespace brimmel {
namespace {

// Plays the winning game once, captures its recording as text and parses it; the benchmarks share
// the result, fetched before their timed loops so that none of them times the game itself. One
// path replays the recording on the virtual host, with Forward handing each event straight to a
// writer, or with no observer at all. The other first gathers the replay's events in a Stream,
// repeats them, and feeds the writer from memory. On both paths the writer gets its events first
// and finish last, with the length of the play.
struct TextOutput : RecordingOutput {
  std::string text;
  // Appends the line just as it comes and adds no line end.
  void writeLine(std::string_view line) override { text += line; }
};

const Recording& winningRecording() {
  static const Recording recording = [] {
    testing::VirtualConsole vc;
    TextOutput output;
    Recorder recorder(output, "brimmel bench", vc.console, vc.host);
    // The recorder has to be watching before the game starts, or the first looks at the input
    // would be missing from the text.
    vc.console.watchInput(recorder);
    testing::scriptTheWinningGame(vc.host);
    // ProgramEnded is an ordinary way out of the run; catching it here lets the text gathered so
    // far be parsed below.
    try {
      runGame(vc.console);
    } catch (const ProgramEnded&) {
    }
    // Throws std::bad_variant_access if the text was not read back as a Recording, so a bad
    // recording stops the benchmark at its first use.
    return std::get<Recording>(readRecording(output.text));
  }();
  return recording;
}

// What a replay hands out, kept in order.
struct Stream final : ReplayObserver {
  struct Event {
    enum { picture, tone, bell } kind;
    Nanos at;
    // Filled for a picture only; a tone or a bell leaves it default-made, just as frequency is 0
    // for all but tones.
    ScreenImage image;
    std::uint32_t frequency;
  };
  std::vector<Event> events;
  Nanos end = 0;
  void picture(Nanos at, const ScreenImage& image) override {
    events.push_back({Event::picture, at, image, 0});
  }
  void tone(const ToneChange& change) override {
    events.push_back({Event::tone, change.at, {}, change.frequency});
  }
  void bell(Nanos at) override { events.push_back({Event::bell, at, {}, 0}); }
};

// The winning game's stream `copies` times over, one after another.
Stream longerGame(int copies) {
  static const Stream once = [] {
    Stream stream;
    stream.end = replayOnVirtualHost(winningRecording(), &stream).timePlayed;
    return stream;
  }();
  Stream stream;
  for (int copy = 0; copy < copies; ++copy) {
    // Taken by value, so that shifting the time leaves the shared stream as it was for the next
    // copy.
    for (Stream::Event event : once.events) {
      // With an end of 60 s, an event at 5 s lands at 5, 65 and 125 s in three copies, and the
      // whole ends at 180 s.
      event.at += copy * once.end;
      stream.events.push_back(event);
    }
  }
  stream.end = copies * once.end;
  return stream;
}

// Hands the replay's stream on to a writer.
struct Forward final : ReplayObserver {
  explicit Forward(ExportWriter& writer) : writer(writer) {}
  void picture(Nanos at, const ScreenImage& image) override { writer.picture(at, image); }
  void tone(const ToneChange& change) override { writer.tone(change); }
  void bell(Nanos at) override { writer.bell(at); }
  ExportWriter& writer;
};

std::string outputPath(ExportFormat format) {
  // The format's number picks the name, so these must stand in the order of the enum's values, and
  // a new format needs its name here.
  static const char* const kNames[] = {"cast", "gif", "wav"};
  // The process id keeps two runs at the same time out of each other's files; within one run, a
  // format has the same path in every benchmark.
  return (std::filesystem::temp_directory_path() /
          ("brimmel-bench-" + std::to_string(::getpid()) + "." + kNames[static_cast<int>(format)]))
      .string();
}

void BM_ReplayWinningGame(benchmark::State& state) {
  const Recording& recording = winningRecording();
  for (auto _ : state)
    benchmark::DoNotOptimize(replayOnVirtualHost(recording, nullptr));
}
BENCHMARK(BM_ReplayWinningGame)->Unit(benchmark::kMillisecond);

// As the command does it: replay and write, `scale` for the GIF.
void BM_ExportWinningGame(benchmark::State& state, ExportFormat format, int scale) {
  const std::string path = outputPath(format);
  const Recording& recording = winningRecording();
  for (auto _ : state) {
    const auto writer = openExport(format, path, scale);
    Forward forward(*writer);
    // The replay runs while the argument is worked out, so the writer has had every event before
    // finish is entered.
    writer->finish(replayOnVirtualHost(recording, &forward).timePlayed);
  }
  // The last pass's writer was destroyed at the end of the loop body, so the size is that of its
  // finished file.
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK_CAPTURE(BM_ExportWinningGame, cast, ExportFormat::cast, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportWinningGame, gif, ExportFormat::gif, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportWinningGame, gif_scale_2, ExportFormat::gif, 2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportWinningGame, wav, ExportFormat::wav, 1)->Unit(benchmark::kMillisecond);

// The writer alone over a game `copies` times the winning game's length.
void BM_WriteLongerGame(benchmark::State& state, ExportFormat format) {
  const auto copies = static_cast<int>(state.range(0));
  // Built before the loop, so copying the events is not timed.
  const Stream stream = longerGame(copies);
  const std::string path = outputPath(format);
  for (auto _ : state) {
    const auto writer = openExport(format, path, 1);
    for (const Stream::Event& event : stream.events) {
      switch (event.kind) {
        case Stream::Event::picture:
          writer->picture(event.at, event.image);
          break;
        case Stream::Event::tone:
          writer->tone({event.at, event.frequency});
          break;
        case Stream::Event::bell:
          writer->bell(event.at);
          break;
      }
    }
    writer->finish(stream.end);
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  // Gives the fit its N: the time is set against the number of copies, not the number of events.
  state.SetComplexityN(copies);
  std::filesystem::remove(path);
}
// Runs at 1, 2, 4 and 8 copies and fits the times to a straight line; a large RMS in the report
// means that the growth is not linear.
BENCHMARK_CAPTURE(BM_WriteLongerGame, cast, ExportFormat::cast)
    ->ArgName("copies")
    ->RangeMultiplier(2)
    ->Range(1, 8)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteLongerGame, gif, ExportFormat::gif)
    ->ArgName("copies")
    ->RangeMultiplier(2)
    ->Range(1, 8)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteLongerGame, wav, ExportFormat::wav)
    ->ArgName("copies")
    ->RangeMultiplier(2)
    ->Range(1, 8)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brimmel
