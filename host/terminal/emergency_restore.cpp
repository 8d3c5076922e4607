#include "host/terminal/emergency_restore.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <exception>

namespace brimmel {
namespace {

constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

std::array<char, 512> resetBytes;
std::size_t resetLength = 0;
termios savedTerminalModes;
std::atomic<bool> armed{false};
std::array<struct sigaction, kCrashSignals.size()> previousActions;
std::terminate_handler previousTerminate = nullptr;
bool handlersInstalled = false;

void onCrashSignal(int signal) {
  emergencyRestore();
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
    if (kCrashSignals[i] == signal) sigaction(signal, &previousActions[i], nullptr);
  }
  // Delivered once this handler returns, to the handler that was there before
  // (a sanitizer's report, or the default: a core dump).
  raise(signal);
}

void onTerminate() {
  emergencyRestore();
  if (previousTerminate != nullptr) previousTerminate();
  std::abort();
}

}  // namespace

void armEmergencyRestore(std::string_view reset, const termios& savedModes) {
  resetLength = std::min(reset.size(), resetBytes.size());
  std::copy_n(reset.begin(), resetLength, resetBytes.begin());
  savedTerminalModes = savedModes;
  armed = true;
  // Armed again after each resume: the handlers stay, and the ones they hand
  // on to stay those from before the first arming.
  if (handlersInstalled) return;
  handlersInstalled = true;

  struct sigaction action {};
  action.sa_handler = onCrashSignal;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
    sigaction(kCrashSignals[i], &action, &previousActions[i]);
  }
  previousTerminate = std::set_terminate(onTerminate);
}

void disarmEmergencyRestore() {
  armed = false;
}

void emergencyRestore() {
  if (!armed.exchange(false)) return;
  std::size_t written = 0;
  while (written < resetLength) {
    const ssize_t n = write(STDOUT_FILENO, resetBytes.data() + written, resetLength - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminalModes);
}

}  // namespace brimmel
