// What ends the program when the window can no longer be shown, with no
// display at all: a write into a connection the X server has closed fails
// rather than ending the process by SIGPIPE, and the request errors of a
// window destroyed from outside end it with one line; other errors go on to
// the handler that was there before.
#include "host/window/display_loss.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

// After gtest, whose names Xlib's macros (None, among others) would take.
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace brimmel {
namespace {

int otherErrorsSeen = 0;
int countOtherError(Display*, XErrorEvent*) {
  ++otherErrorsSeen;
  return 0;
}

// The handler whenDisplayIsLost installed, with the one before it recorded
// as countOtherError.
XErrorHandler installed() {
  XSetErrorHandler(countOtherError);
  whenDisplayIsLost([](std::string_view what) {
    std::fprintf(stderr, "lost: %.*s\n", static_cast<int>(what.size()), what.data());
  });
  const XErrorHandler ours = XSetErrorHandler(nullptr);
  XSetErrorHandler(ours);
  return ours;
}

TEST(DisplayLoss, AWriteIntoABrokenConnectionFailsInsteadOfEndingTheProcess) {
  installed();
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  close(ends[1]);  // the server has gone
  const char byte = 0;
  errno = 0;
  EXPECT_EQ(write(ends[0], &byte, 1), -1);
  EXPECT_EQ(errno, EPIPE);
  close(ends[0]);
}

constexpr unsigned long kOurWindow = 0x600007;

XErrorEvent errorOf(unsigned char code, unsigned long resource = kOurWindow) {
  XErrorEvent error{};
  error.type = 0;
  error.error_code = code;
  error.resourceid = resource;
  return error;
}

TEST(DisplayLoss, AWindowDestroyedFromOutsideEndsTheProcessWithOneLine) {
  const XErrorHandler handler = installed();
  watchWindow(kOurWindow);
  for (const unsigned char code : {BadWindow, BadDrawable}) {
    XErrorEvent error = errorOf(code);
    EXPECT_EXIT(handler(nullptr, &error), ::testing::ExitedWithCode(1),
                "^lost: the window went away\n$")
        << "error code " << static_cast<int>(code);
  }
  watchWindow(0);
}

// A request about a window that is gone but is not ours, or about ours once
// it is closing, ends nothing: the program goes on (or on closing) by itself.
TEST(DisplayLoss, AGoneWindowThatIsNotOursOrIsClosingIsPassedOver) {
  const XErrorHandler handler = installed();
  const struct {
    unsigned long watched;
    unsigned long failed;
  } cases[] = {{kOurWindow, kOurWindow + 1}, {0, kOurWindow}};
  for (const auto& [watched, failed] : cases) {
    watchWindow(watched);
    otherErrorsSeen = 0;
    for (const unsigned char code : {BadWindow, BadDrawable}) {
      XErrorEvent error = errorOf(code, failed);
      EXPECT_EQ(handler(nullptr, &error), 0);
    }
    EXPECT_EQ(otherErrorsSeen, 0) << "watching " << watched << ", failed " << failed;
  }
  watchWindow(0);
}

TEST(DisplayLoss, OtherRequestErrorsGoToTheHandlerBefore) {
  const XErrorHandler handler = installed();
  otherErrorsSeen = 0;
  XErrorEvent error = errorOf(BadValue);
  handler(nullptr, &error);
  EXPECT_EQ(otherErrorsSeen, 1);
}

}  // namespace
}  // namespace brimmel
