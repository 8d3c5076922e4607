#include "host/terminal/plain_terminal_host.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "host/terminal/host_signals.h"
#include "host/terminal/job_control.h"

namespace brimmel {

namespace {

using Steady = std::chrono::steady_clock;

constexpr KeyPress kCtrlC = characterKey(3);
constexpr KeyPress kCtrlZ = characterKey(26);
constexpr auto kCtrlCTwice = std::chrono::seconds(1);
constexpr int kCtrlCStatus = 130;
// How long a lone Esc waits for the rest of a sequence.
constexpr int kEscWaitMs = 30;

void writeAll(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(STDOUT_FILENO, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

PlainTerminalHost::PlainTerminalHost() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) || tcgetattr(STDIN_FILENO, &saved_) != 0) {
    std::fputs("brimmel: --screen-reader plays in a terminal; this is none\n", stderr);
    std::exit(1);
  }
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  signalFd_ = openHostSignalFd();
  if (wakeFd_ < 0 || signalFd_ < 0) {
    std::fputs("brimmel: cannot set up the terminal's event handling\n", stderr);
    std::exit(1);
  }
  takeRawMode();
}

PlainTerminalHost::~PlainTerminalHost() {
  finish();
  close(wakeFd_);
  close(signalFd_);
}

bool PlainTerminalHost::takeRawMode() {
  // Keys one by one and unechoed, Ctrl-C, Ctrl-S and Ctrl-Z as keys, Enter
  // as a carriage return; output keeps its line ends.
  termios raw = saved_;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) == 0;
}

void PlainTerminalHost::show(const ScreenImage& image) {
  std::lock_guard lock(writing_);
  writeAll(transcript_.show(image));
}

void PlainTerminalHost::announce(const Announcement& announcement) {
  std::lock_guard lock(writing_);
  writeAll(transcript_.announce(announcement));
}

void PlainTerminalHost::timeStandsStill(StillReasons reasons) {
  std::lock_guard lock(writing_);
  writeAll(transcript_.timeStandsStill(reasons));
}

void PlainTerminalHost::start(KeySink& sink, Standstill& standstill) {
  sink_ = &sink;
  standstill_ = &standstill;
  thread_ = std::thread([this] { run(); });
}

void PlainTerminalHost::finish() {
  if (thread_.joinable()) {
    const std::uint64_t one = 1;
    (void)write(wakeFd_, &one, sizeof one);
    thread_.join();
  }
  restoreModes();
}

void PlainTerminalHost::run() {
  for (;;) {
    pollfd fds[] = {{STDIN_FILENO, POLLIN, 0}, {wakeFd_, POLLIN, 0}, {signalFd_, POLLIN, 0}};
    const int ready = poll(fds, std::size(fds), keys_.waiting() ? kEscWaitMs : -1);
    if (ready < 0 && errno != EINTR) endBySignal(SIGHUP);
    if (fds[1].revents != 0) return;
    if (fds[2].revents != 0) {
      handleSignals();
      // A suspend in between had the terminal given to the shell: what poll
      // saw of the input is stale. Look again.
      continue;
    }
    if (ready == 0) {
      if (const std::optional<TerminalKey> key = keys_.flush()) deliver(*key);
    }
    if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) endBySignal(SIGHUP);
    if ((fds[0].revents & POLLIN) != 0) readKeys();
  }
}

void PlainTerminalHost::readKeys() {
  char bytes[256];
  const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) endBySignal(SIGHUP);  // the terminal has gone
  for (ssize_t i = 0; i < n; ++i) {
    if (const std::optional<TerminalKey> key = keys_.feed(static_cast<std::uint8_t>(bytes[i]))) {
      deliver(*key);
    }
  }
}

void PlainTerminalHost::deliver(const TerminalKey& key) {
  if (key.kind != TerminalKey::Kind::key) {
    sink_->keyDownOnly();
    return;
  }
  if (key.key == kCtrlZ) {
    suspend();
    return;
  }
  if (key.key == kCtrlC) {
    const auto now = Steady::now();
    if (lastCtrlC_ && now - *lastCtrlC_ <= kCtrlCTwice) endByCtrlC();
    lastCtrlC_ = now;
  }
  sink_->keyPressed(key.key);
}

void PlainTerminalHost::suspend() {
  if (!someoneCanContinue()) return;  // the game goes on, as if never asked
  // Says so on a line of its own before the shell has the terminal.
  standstill_->hold(StillReason::suspended);
  restoreModes();
  stopThisJobUntilContinued();
  carryOn();
}

void PlainTerminalHost::carryOn() {
  if (const int signal = takeEndingSignal(); signal != 0) endBySignal(signal);
  // The shell had the terminal meanwhile, with modes of its own; continued
  // alone on a terminal that has gone, it is a hang-up all the same.
  if (!takeRawMode()) endBySignal(SIGHUP);
  standstill_->release(StillReason::suspended);
}

void PlainTerminalHost::handleSignals() {
  signalfd_siginfo info;
  while (read(signalFd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
    const int signal = static_cast<int>(info.ssi_signo);
    if (signal == SIGINT) {
      sink_->breakPressed();
    } else if (signal == SIGTSTP) {
      suspend();
    } else if (signal == SIGCONT) {
      carryOn();  // after a stop from outside
    } else if (signal == SIGTERM || signal == SIGHUP || signal == SIGQUIT) {
      endBySignal(signal);
    }
    // A resize changes nothing in plain lines.
  }
}

void PlainTerminalHost::restoreModes() {
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
}

void PlainTerminalHost::endByCtrlC() {
  if (witness_ != nullptr) witness_->endedFromOutside("interrupted");
  restoreModes();
  _exit(kCtrlCStatus);
}

void PlainTerminalHost::endBySignal(int signal) {
  if (witness_ != nullptr) witness_->endedFromOutside(endingByName(signal));
  restoreModes();
  dieOfSignal(signal);
}

}  // namespace brimmel
