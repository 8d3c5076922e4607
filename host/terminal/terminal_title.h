#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brimmel {

// How a terminal sets its title: the bytes before the text and after it.
struct TitleStrings {
  std::string before;
  std::string after;
};

// How the terminal that terminfo describes now sets its title: its status
// line's strings where it has one (hs, tsl and fsl: tmux, kitty, rxvt),
// else xterm's own where the description says it understands it (XT);
// none elsewhere (the Linux console, screen), where the title stays alone.
std::optional<TitleStrings> terminalTitleStrings();

// The bytes that set the title to `text`. The first time, they keep the
// title from before on the terminal's title stack (xterm's window
// operations; a terminal without the stack passes them by).
std::string titleBytes(const TitleStrings& strings, std::string_view text, bool first);

// The bytes that bring back the title kept on the stack.
std::string titleBackBytes();

}  // namespace brimmel
