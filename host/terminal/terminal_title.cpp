#include "host/terminal/terminal_title.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace brimmel {
namespace {

// xterm's window operations: keep the title on the stack, bring it back.
constexpr std::string_view kKeepTitle = "\033[22;2t";
constexpr std::string_view kBringBackTitle = "\033[23;2t";

// A string capability of the terminal, or "" where it has none.
std::string capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

}  // namespace

std::optional<TitleStrings> terminalTitleStrings() {
  if (tigetflag("hs") > 0) {
    TitleStrings strings{capability("tsl"), capability("fsl")};
    if (!strings.before.empty()) return strings;
  }
  if (tigetflag("XT") > 0) return TitleStrings{"\033]2;", "\007"};
  return std::nullopt;
}

std::string titleBytes(const TitleStrings& strings, std::string_view text, bool first) {
  std::string bytes = first ? std::string(kKeepTitle) : std::string();
  bytes += strings.before;
  bytes += text;
  bytes += strings.after;
  return bytes;
}

std::string titleBackBytes() {
  return std::string(kBringBackTitle);
}

}  // namespace brimmel
