/*
 * Turns the argument list into one CommandLine. getopt_long walks the options, each value is
 * checked as it is met, and the first problem returns at once as a usage error. Help and version
 * return from inside the loop too, so whatever follows them goes unread. Rules that tie several
 * options together are checked after the loop, which makes them independent of the order of the
 * options. The error texts take option names from the same table that getopt_long matches against.
 */
#include "launch/command_line.h"

#include <getopt.h>

#include <array>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "launch/usage_text.h"

namespace brimmel {

namespace {

// Long-only options return codes above any character.
enum OptionCode : int {
  kHelp = 'h',
  kVersion = 'V',
  // The first long-only code: parseCommandLine compares optopt with it to tell these options from
  // characters, so new long-only options belong after it.
  kTerminal = 256,
  kWindow,
  kMute,
  kVolume,
  kPalette,
  kScale,
  kFullscreen,
  kRecord,
  kReplay,
  kCheck,
  kExport,
  kFrom,
};

// Fourteen options and the all-null entry by which getopt_long finds the end. Loops over this
// table meet that entry too and have to pass over its null name.
constexpr std::array<option, 15> kOptions = {{
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {"terminal", no_argument, nullptr, kTerminal},
    {"window", no_argument, nullptr, kWindow},
    {"mute", no_argument, nullptr, kMute},
    {"volume", required_argument, nullptr, kVolume},
    {"palette", required_argument, nullptr, kPalette},
    {"scale", required_argument, nullptr, kScale},
    {"fullscreen", no_argument, nullptr, kFullscreen},
    {"record", required_argument, nullptr, kRecord},
    {"replay", required_argument, nullptr, kReplay},
    {"check", no_argument, nullptr, kCheck},
    {"export", required_argument, nullptr, kExport},
    {"from", required_argument, nullptr, kFrom},
    {nullptr, 0, nullptr, 0},
}};

// '+': stop at the first argument that is not an option (it is an error
// anyway) instead of moving it to the end; ':': report a missing value
// apart from an unknown option.
constexpr const char* kShortOptions = "+:hV";

// A command line that prints `text` and starts nothing.
CommandLine printing(CommandLine::Action action, std::string text) {
  CommandLine line;
  line.action = action;
  line.text = std::move(text);
  return line;
}

CommandLine usageError(const std::string& problem) {
  return printing(CommandLine::Action::usageError,
                  "brimmel: " + problem + "; try 'brimmel --help'\n");
}

// Looks the code up in the table, so kVolume gives "--volume" and 'h' gives "--help"; a code
// without an entry is spelled as a short option.
std::string optionName(int code) {
  for (const option& known : kOptions) {
    if (known.name != nullptr && known.val == code) return std::string("--") + known.name;
  }
  return std::string("-") + static_cast<char>(code);
}

// The problem with `given` (an argument that getopt_long could not match):
// an abbreviation of more than one option, or no option at all.
std::string unmatchedOption(std::string_view given) {
  // Cuts off a value, so that "--re=x" is looked up and reported as "--re".
  const std::string_view name = given.substr(0, given.find('='));
  std::string matches;
  for (const option& known : kOptions) {
    // Dropping the two dashes needs a name at least that long, which holds for a long option as
    // typed. For "--re" the loop collects "--record or --replay"; for "--loud" it collects
    // nothing.
    if (known.name == nullptr || !std::string_view(known.name).starts_with(name.substr(2)))
      continue;
    matches += matches.empty() ? "" : " or ";
    matches += std::string("--") + known.name;
  }
  if (matches.empty()) return "unknown option '" + std::string(name) + "'";
  return "ambiguous option '" + std::string(name) + "' (" + matches + "?)";
}

// from_chars accepts no leading space or plus sign and reports overflow, and the test of `end`
// refuses trailing text. So "50" gives 50, while "+50", "50%", "101" and an empty value give
// nothing.
std::optional<int> parseVolume(std::string_view text) {
  int volume = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), volume);
  if (error != std::errc() || end != text.data() + text.size() || volume < 0 || volume > 100)
    return std::nullopt;
  return volume;
}

template <typename Choice>
struct Named {
  std::string_view name;
  Choice choice;
};

// The whole name has to match, case included: "vga" is found, "VGA" and "vg" are not.
template <typename Choice, std::size_t N>
std::optional<Choice> parseChoice(std::string_view text,
                                  const std::array<Named<Choice>, N>& names) {
  for (const auto& named : names) {
    if (named.name == text) return named.choice;
  }
  return std::nullopt;
}

constexpr std::array<Named<PaletteChoice>, 2> kPalettes = {{
    {"vga", PaletteChoice::vga},
    {"terminal", PaletteChoice::terminal},
}};

// A number for --scale sizes an exported GIF's pixels; a name fits the window.
constexpr std::array<Named<int>, 2> kExportScales = {{
    {"1", 1},
    {"2", 2},
}};

constexpr std::array<Named<Scaling>, 3> kScalings = {{
    {"aspect", Scaling::aspect},
    {"integer", Scaling::integer},
    {"stretch", Scaling::stretch},
}};

std::string badValue(int code, std::string_view value, std::string_view expected) {
  return "bad value '" + std::string(value) + "' for " + optionName(code) + " (" +
         std::string(expected) + ")";
}

}  // namespace

CommandLine parseCommandLine(std::span<const char* const> args) {
  // getopt_long wants writable pointers; copies keep `args` as it was.
  std::vector<std::string> copies(args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers reach into `copies`, so no string may be added or removed there while argv is
  // in use.
  for (std::string& copy : copies)
    argv.push_back(copy.data());
  // The list ends in a null pointer as main's does; argc does not count it.
  argv.push_back(nullptr);
  const int argc = static_cast<int>(copies.size());

  optind = 0;  // glibc: start afresh, whatever an earlier call left
  opterr = 0;  // the problems are reported here, on one line
  CommandLine line;
  LaunchOptions& options = line.options;
  std::optional<std::string> exportTo;
  std::optional<std::string> exportFrom;
  int exportScale = 0;  // not given
  for (;;) {
    const int code = getopt_long(argc, argv.data(), kShortOptions, kOptions.data(), nullptr);
    if (code == -1) break;
    // optarg is null after an option without a value, and a string_view must not be made from a
    // null pointer.
    const std::string_view value = optarg != nullptr ? optarg : "";
    switch (code) {
      case kHelp:
        return printing(CommandLine::Action::help, helpText());
      case kVersion:
        return printing(CommandLine::Action::version, versionText());
      case kTerminal:
        options.frontEnd = FrontEnd::terminal;
        break;
      case kWindow:
        options.frontEnd = FrontEnd::window;
        break;
      case kMute:
        options.mute = true;
        break;
      case kVolume: {
        const auto volume = parseVolume(value);
        if (!volume) return usageError(badValue(code, value, "a whole number from 0 to 100"));
        options.volume = *volume;
        break;
      }
      case kPalette: {
        const auto palette = parseChoice(value, kPalettes);
        if (!palette) return usageError(badValue(code, value, "vga or terminal"));
        options.palette = *palette;
        break;
      }
      // A number sets only the export scale and leaves options.scaling alone. A name also clears
      // an earlier number, so "--scale=2 --scale=aspect" is not held to the later rule that a
      // number needs --export.
      case kScale: {
        if (const auto scale = parseChoice(value, kExportScales)) {
          exportScale = *scale;
          break;
        }
        const auto scaling = parseChoice(value, kScalings);
        if (!scaling) {
          return usageError(badValue(code, value, "aspect, integer or stretch; 1 or 2 for a GIF"));
        }
        options.scaling = *scaling;
        exportScale = 0;
        break;
      }
      case kFullscreen:
        options.fullscreen = true;
        break;
      case kRecord:
        // An empty name has to be refused here: the checks after the loop read an empty recordFile
        // or replayFile as an option that was not given.
        if (value.empty()) return usageError(badValue(code, value, "a file name"));
        options.recordFile = value;
        break;
      case kReplay:
        if (value.empty()) return usageError(badValue(code, value, "a file name"));
        options.replayFile = value;
        break;
      case kCheck:
        options.check = true;
        break;
      case kExport:
        if (value.empty()) return usageError(badValue(code, value, "a file name"));
        exportTo = std::string(value);
        break;
      case kFrom:
        if (value.empty()) return usageError(badValue(code, value, "a file name"));
        exportFrom = std::string(value);
        break;
      case ':':
        return usageError("option '" + optionName(optopt) + "' needs a value");
      default:  // '?': getopt_long names what it could not match in optopt
        // optopt is 0 for a long option that matched nothing or more than one. getopt_long has
        // already stepped past it, so the argument stands one before optind.
        if (optopt == 0) return usageError(unmatchedOption(argv[optind - 1]));
        // The code of a known option in optopt means it was given a value it does not take, as in
        // "--mute=1". Help and version are named apart because their codes are characters, below
        // kTerminal.
        if (optopt >= kTerminal || optopt == kHelp || optopt == kVersion)
          return usageError("option '" + optionName(optopt) + "' takes no value");
        return usageError("unknown option '-" + std::string(1, static_cast<char>(optopt)) + "'");
    }
  }
  // Arguments after "--" end up here as well. Since '+' keeps getopt_long from reordering argv,
  // optind is also the right index into `copies`.
  if (optind < argc) return usageError("unexpected argument '" + copies[optind] + "'");
  if (options.check && options.replayFile.empty()) return usageError("--check needs --replay");
  if (!options.recordFile.empty() && !options.replayFile.empty())
    return usageError("--record and --replay do not go together");
  if (exportTo && !exportFrom) return usageError("--export needs --from=FILE, the recording");
  if (exportFrom && !exportTo) return usageError("--from goes with --export=OUT");
  // 0 still means that no number was given, which is why the default of 1 is filled in only below,
  // once this check is over.
  if (exportScale != 0 && !exportTo) return usageError("--scale=1 or 2 is for --export to a GIF");
  if (exportTo) {
    line.action = CommandLine::Action::exportRecording;
    line.exportRequest = ExportRequest{*exportTo, *exportFrom, exportScale != 0 ? exportScale : 1};
  }
  return line;
}

}  // namespace brimmel
