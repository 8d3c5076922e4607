#include "host/terminal/terminal_host.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "host/pc/standstill_words.h"
#include "host/terminal/host_signals.h"
#include "host/terminal/job_control.h"
#include "host/terminal/shell_picture.h"

namespace brimmel {
namespace {

using Steady = std::chrono::steady_clock;

// A second Ctrl-C within this long of the first ends the program.
constexpr auto kCtrlCTwice = std::chrono::seconds(1);

// A frame waits at most this long for the answer about the frame before: a
// lost answer holds the picture up only this once.
constexpr auto kAnswerLimit = std::chrono::seconds(2);
// Where the output queue tells instead, a frame waiting for it to empty
// looks again this often.
constexpr auto kQueueRecheck = std::chrono::milliseconds(10);
// Answers still open when the terminal is handed back are waited for this
// long at most, so that they do not reach the shell.
constexpr auto kLastAnswerLimit = std::chrono::seconds(1);

constexpr KeyPress kCtrlC = characterKey(3);
constexpr KeyPress kCtrlZ = characterKey(26);

bool terminalHungUp(const pollfd& input) {
  if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return true;
  // Readable with nothing to read: in raw mode that is only the end of the
  // terminal, never a key.
  int waiting = 0;
  return (input.revents & POLLIN) != 0 && ioctl(input.fd, FIONREAD, &waiting) == 0 && waiting == 0;
}

void writeAll(int fd, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    written += static_cast<std::size_t>(n);
  }
}

}  // namespace

TerminalHost::TerminalHost(PaletteChoice palette) : session_(palette), painter_(session_) {
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  signalFd_ = openHostSignalFd();
  if (wakeFd_ < 0 || signalFd_ < 0) {
    session_.leave();
    std::fprintf(stderr, "brimmel: cannot set up the terminal's event handling\n");
    std::exit(1);
  }
}

TerminalHost::~TerminalHost() {
  stopThread();
  session_.leave();
  close(wakeFd_);
  close(signalFd_);
}

void TerminalHost::show(const ScreenImage& image) {
  {
    std::lock_guard lock(mutex_);
    if (image == latest_) return;
    latest_ = image;
    const bool frameWaiting = pacing_.due().has_value();
    pacing_.changed(Steady::now());
    // A frame already waiting only comes later now: the terminal thread
    // wakes for it as it planned and finds it not yet due.
    if (frameWaiting) return;
  }
  wake();
}

void TerminalHost::wake() {
  const std::uint64_t one = 1;
  // Only fails when the counter is already huge, which wakes the thread too.
  [[maybe_unused]] const ssize_t n = write(wakeFd_, &one, sizeof one);
}

void TerminalHost::timeStandsStill(StillReasons reasons) {
  {
    std::lock_guard lock(mutex_);
    if (reasons == stillReasons_) return;
    stillReasons_ = reasons;
  }
  wake();
}

void TerminalHost::showTitle() {
  if (!titleStrings_) return;
  std::string title;
  {
    std::lock_guard lock(mutex_);
    // Until time first stands still the terminal keeps its own title.
    if (stillReasons_.none() && !shownTitle_) return;
    title = gameTitle(stillReasons_);
  }
  if (title == shownTitle_) return;
  writeAll(STDOUT_FILENO, titleBytes(*titleStrings_, title, !shownTitle_));
  shownTitle_ = std::move(title);
}

void TerminalHost::giveTitleBack() {
  if (!shownTitle_) return;
  writeAll(STDOUT_FILENO, titleBackBytes());
  shownTitle_.reset();
}

void TerminalHost::start(KeySink& sink, Standstill& standstill) {
  sink_ = &sink;
  standstill_ = &standstill;
  thread_ = std::thread([this] { run(); });
}

void TerminalHost::stopThread() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake();
  thread_.join();
}

void TerminalHost::finish() {
  stopThread();
  // The terminal thread is gone: this thread owns the terminal now.
  leaveWithLastPicture();
}

void TerminalHost::leaveWithLastPicture() {
  takeOpenAnswers();
  giveTitleBack();
  session_.leave();
  std::lock_guard lock(mutex_);
  writeAll(STDOUT_FILENO, shellPicture(latest_, session_.palette().depth));
}

void TerminalHost::run() {
  // Named, so that a thread's share of the process can be told apart.
  pthread_setname_np(pthread_self(), "terminal");
  pollfd fds[] = {{STDIN_FILENO, POLLIN, 0}, {wakeFd_, POLLIN, 0}, {signalFd_, POLLIN, 0}};
  titleStrings_ = terminalTitleStrings();
  sizeKnown();
  redrawAll();  // the first frame draws everything
  const std::string early = session_.takeEarlyInput();
  deliver(kitty_.feed(std::span(reinterpret_cast<const std::uint8_t*>(early.data()), early.size()),
                      Steady::now()));
  for (;;) {
    if (poll(fds, std::size(fds), pollTimeoutMs()) < 0 && errno != EINTR) endBySignal(SIGHUP);
    if ((fds[2].revents & POLLIN) != 0) {
      handleSignals();
      // A suspend in between has read the terminal's last answers and set
      // the terminal up afresh: what poll saw of the input is stale, and
      // input it called readable may be gone, which would pass for a
      // hang-up. Look again.
      continue;
    }
    if (terminalHungUp(fds[0])) endBySignal(SIGHUP);
    readKeys((fds[0].revents & POLLIN) != 0);
    if (const std::optional<TerminalKey> key = kitty_.heldAloneUntil(Steady::now())) deliver(*key);
    if ((fds[1].revents & POLLIN) != 0) {
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t n = read(wakeFd_, &count, sizeof count);
    }
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
    }
    paintIfDue();
    showTitle();
  }
}

int TerminalHost::pollTimeoutMs() const {
  std::optional<Steady::time_point> due;
  {
    std::lock_guard lock(mutex_);
    due = pacing_.due();
  }
  const Steady::time_point now = Steady::now();
  // An answer from the terminal wakes the loop before the time it may take.
  if (due) due = std::max(*due, terminalReadyAt(now));
  // A modifier held alone counts once it has been held long enough, and a
  // held Esc that no answer followed is a key.
  for (const auto& held : {kitty_.due(), cursesAnswers_.due()}) {
    if (held) due = std::min(due.value_or(*held), *held);
  }
  if (!due) return -1;  // nothing to draw or count: sleep until something happens
  const auto untilDue = *due - now;
  if (untilDue <= Steady::duration::zero()) return 0;
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(untilDue).count());
}

void TerminalHost::paintIfDue() {
  const Steady::time_point now = Steady::now();
  // The terminal has not yet taken the last frame: the picture waits, and
  // any that follow it meanwhile take its place.
  if (now < terminalReadyAt(now)) return;
  ScreenImage image;
  {
    std::lock_guard lock(mutex_);
    const std::optional<Steady::time_point> due = pacing_.due();
    if (!due || now < *due) return;
    image = latest_;
    pacing_.drawn();
  }
  painter_.paint(image);
  askForStatus(now);
}

Steady::time_point TerminalHost::terminalReadyAt(Steady::time_point now) const {
  if (unanswered_ > 0) return askedAt_ + kAnswerLimit;
  int queued = 0;
  if (ioctl(STDOUT_FILENO, TIOCOUTQ, &queued) == 0 && queued > 0) return now + kQueueRecheck;
  return now;
}

void TerminalHost::askForStatus(Steady::time_point now) {
  if (!session_.reportsStatus()) return;
  writeAll(STDOUT_FILENO, std::string(kAskStatus));
  ++unanswered_;
  askedAt_ = now;
}

void TerminalHost::statusAnswered(int answers) {
  unanswered_ = std::max(0, unanswered_ - answers);
}

void TerminalHost::takeOpenAnswers() {
  const auto deadline = Steady::now() + kLastAnswerLimit;
  while (unanswered_ > 0) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Steady::now());
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (left.count() <= 0 || poll(&input, 1, static_cast<int>(left.count())) <= 0) return;
    char bytes[256];
    const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
    if (n <= 0) return;
    // Whatever else came is typed too late to count.
    int answers = 0;
    statusAnswers_.feed(std::string_view(bytes, static_cast<std::size_t>(n)), answers);
    statusAnswered(answers);
  }
}

void TerminalHost::redrawAll() {
  painter_.invalidate();
  std::lock_guard lock(mutex_);
  pacing_.redrawNow(Steady::now());
}

void TerminalHost::readKeys(bool inputReady) {
  if (!session_.kittyKeys()) {
    // Always drain: curses may hold bytes of an escape sequence that poll
    // can no longer see.
    deliver(readCursesKeys());
  } else if (inputReady) {
    // The protocol's sequences pass curses by: it would not know them.
    char bytes[512];
    const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
    if (n <= 0) return;
    int answers = 0;
    const std::string keys =
        statusAnswers_.feed(std::string_view(bytes, static_cast<std::size_t>(n)), answers);
    statusAnswered(answers);
    deliver(kitty_.feed(std::span(reinterpret_cast<const std::uint8_t*>(keys.data()), keys.size()),
                        Steady::now()));
  }
}

std::vector<TerminalKey> TerminalHost::readCursesKeys() {
  const Steady::time_point now = Steady::now();
  std::vector<int> codes;
  for (int read; (read = getch()) != ERR;)
    statusAnswered(cursesAnswers_.feed(read, unanswered_ > 0, now, codes));
  for (const int held : cursesAnswers_.heldPast(now))
    codes.push_back(held);
  // Bytes one by one, decoded here rather than by curses: its wide-character
  // read throws away the rest of the input behind one invalid byte.
  std::vector<RawInput> burst;
  for (const int code : codes) {
    if (code > 0xFF) {
      burst.push_back(RawInput{true, static_cast<std::uint32_t>(code)});
    } else if (const auto character = utf8_.feed(static_cast<std::uint8_t>(code))) {
      burst.push_back(RawInput{false, *character});
    }
  }
  return translateBurst(burst, session_.keys());
}

void TerminalHost::deliver(const std::vector<TerminalKey>& keys) {
  for (const TerminalKey& key : keys)
    deliver(key);
}

void TerminalHost::deliver(const TerminalKey& key) {
  switch (key.kind) {
    case TerminalKey::Kind::key:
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
      return;
    case TerminalKey::Kind::breakKey:
      sink_->breakPressed();
      return;
    case TerminalKey::Kind::pause:
      standstill_->pausePressed();
      return;
    case TerminalKey::Kind::none:
      // A key this keyboard has no code for still went down.
      sink_->keyDownOnly();
      return;
  }
}

void TerminalHost::suspend() {
  if (!someoneCanContinue()) return;  // the game goes on, as if never asked
  standstill_->hold(StillReason::suspended);
  takeOpenAnswers();
  giveTitleBack();
  session_.tearDown();
  // This thread goes on from here once the job is continued.
  stopThisJobUntilContinued();
  carryOn();
}

void TerminalHost::carryOn() {
  // After a stop from outside the shell has had the terminal with the
  // session still set up: the modes it left are its own, so start afresh.
  session_.tearDown();
  // Before the terminal is taken up again, which may have gone.
  if (const int signal = takeEndingSignal(); signal != 0) endBySignal(signal);
  // Continued alone on a terminal that has gone: a hang-up all the same.
  // Never std::exit here: the other threads still run.
  if (!session_.setUp()) endBySignal(SIGHUP);
  // Answers the shell may have had are not waited for.
  unanswered_ = 0;
  cursesAnswers_ = CursesAnswerJoin{};
  sizeKnown();  // it may have changed meanwhile
  redrawAll();
  standstill_->release(StillReason::suspended);
}

void TerminalHost::sizeKnown() {
  if (ScreenPainter::terminalTooSmall()) {
    standstill_->hold(StillReason::tooSmall);
  } else {
    standstill_->release(StillReason::tooSmall);
  }
}

void TerminalHost::handleSignals() {
  signalfd_siginfo info;
  while (read(signalFd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
    const int signal = static_cast<int>(info.ssi_signo);
    if (signal == SIGINT) {
      sink_->breakPressed();
    } else if (signal == SIGWINCH) {
      winsize size{};
      if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) resizeterm(size.ws_row, size.ws_col);
      sizeKnown();
      redrawAll();
    } else if (signal == SIGTSTP) {
      suspend();
    } else if (signal == SIGCONT) {
      carryOn();
    } else {
      endBySignal(signal);
    }
  }
}

void TerminalHost::endByCtrlC() {
  // The game thread may be anywhere: the end steps that need no help from it.
  // Leaving the process silences the sound device with it.
  if (witness_ != nullptr) witness_->endedFromOutside("interrupted");
  leaveWithLastPicture();
  _exit(kCtrlCStatus);
}

void TerminalHost::endBySignal(int signal) {
  if (witness_ != nullptr) witness_->endedFromOutside(endingByName(signal));
  if (signal != SIGHUP) {
    takeOpenAnswers();  // after a hang-up nothing answers, nor shows a title
    giveTitleBack();
  }
  session_.leave();
  dieOfSignal(signal);
}

}  // namespace brimmel
