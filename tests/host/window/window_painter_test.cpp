// The window surface's CPU scaling against SDL's software renderer, on SDL's
// dummy video driver: at each window size and in each scaling the two show
// the same pixels, bit for bit, for a whole picture, for one where a few
// rows changed and only those were painted again, and after a resize. And
// what the surface painter sends to the display, with no video at all: an
// uncovered window or a lost surface gets the whole picture again.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "host/pc/text_mode_picture.h"
#include "host/window/window_renderer.h"
#include "host/window/window_surface_painter.h"

namespace brimmel {
namespace {

struct SizeCase {
  int width;
  int height;
  Scaling scaling;
};

void PrintTo(const SizeCase& c, std::ostream* out) {
  *out << c.width << "x" << c.height << " scaling " << static_cast<int>(c.scaling);
}

// Every code and every attribute side by side, so that every pair of colours
// meets across a column and a row somewhere; the cursor in the middle.
ScreenImage busyScreen() {
  ScreenImage image;
  for (std::size_t i = 0; i < image.cells.size(); ++i) {
    image.cells[i] = Cell{static_cast<std::uint8_t>(i * 13), static_cast<std::uint8_t>(i * 7)};
  }
  image.cursorRow = 13;
  image.cursorColumn = 40;
  image.cursorShape = CursorShape::halfBlock;
  return image;
}

// A few rows apart and side by side changed, the first and the last among them.
ScreenImage withSomeRowsChanged(ScreenImage image) {
  for (int row : {1, 7, 8, 25}) {
    for (int column = 3; column <= 60; column += 5)
      image.at(row, column) = Cell{static_cast<std::uint8_t>(row + column), 0x1E};
  }
  image.cursorRow = 8;
  image.cursorColumn = 81;
  return image;
}

class WindowPainterOnDummyVideo : public ::testing::TestWithParam<SizeCase> {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

  void SetUp() override {
    const SizeCase& c = GetParam();
    for (SDL_Window*& window : {std::ref(rendered_), std::ref(painted_)}) {
      window = SDL_CreateWindow("test", 0, 0, c.width, c.height, 0);
      ASSERT_NE(window, nullptr) << SDL_GetError();
    }
    std::string error;
    ASSERT_TRUE(renderer_.open(rendered_, error)) << error;
    ASSERT_TRUE(painter_.open(painted_, error)) << error;
  }
  void TearDown() override {
    SDL_DestroyWindow(rendered_);
    SDL_DestroyWindow(painted_);
  }

  // Paints `changed` rows of `image` in both windows and compares them.
  void expectSamePixels(const ScreenImage& image, ChangedRows changed, bool windowChanged = false) {
    const SizeCase& c = GetParam();
    const std::vector<std::uint32_t> picture =
        composePicture(image, embeddedGlyphFont(), BlinkPhases{});
    renderer_.paint(picture, changed, c.scaling, windowChanged);
    painter_.paint(picture, changed, c.scaling, windowChanged);
    int rendererWidth = 0;
    int rendererHeight = 0;
    const std::vector<std::uint32_t> expected =
        renderer_.readBack(c.scaling, rendererWidth, rendererHeight);
    int width = 0;
    int height = 0;
    const std::vector<std::uint32_t> got = painter_.readBack(c.scaling, width, height);
    ASSERT_EQ(width, rendererWidth);
    ASSERT_EQ(height, rendererHeight);
    ASSERT_EQ(width, c.width);
    ASSERT_EQ(height, c.height);
    int wrong = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
      if (got[i] == expected[i]) continue;
      if (wrong++ == 0) {
        ADD_FAILURE() << "first difference at x " << i % width << ", y " << i / width << ": "
                      << std::hex << got[i] << " where the renderer shows " << expected[i];
      }
    }
    EXPECT_EQ(wrong, 0);
  }

  SDL_Window* rendered_ = nullptr;
  SDL_Window* painted_ = nullptr;
  WindowRenderer renderer_;
  WindowSurfacePainter painter_;
};

TEST_P(WindowPainterOnDummyVideo, ShowsTheSoftwareRenderersPixels) {
  const ScreenImage first = busyScreen();
  expectSamePixels(first, ChangedRows().set());
  const ScreenImage second = withSomeRowsChanged(first);
  std::vector<std::uint32_t> picture = composePicture(first, embeddedGlyphFont(), BlinkPhases{});
  const ChangedRows changed = composeChangedCells(first, BlinkPhases{}, second, BlinkPhases{},
                                                  embeddedGlyphFont(), picture);
  // Rows 1, 7, 8 and 25, and 13, which the cursor left.
  ASSERT_EQ(changed.count(), 5u);
  expectSamePixels(second, changed);
  // Resized and back: SDL makes the surface anew each time, blank, and the
  // whole picture is painted again with nothing of it changed.
  const SizeCase& c = GetParam();
  SDL_SetWindowSize(painted_, c.width / 2 + 100, c.height / 2 + 100);
  painter_.paint(picture, ChangedRows(), c.scaling, true);
  SDL_SetWindowSize(painted_, c.width, c.height);
  expectSamePixels(second, ChangedRows(), true);
}

// The picture's own size, the window sizes of 1024 by 768, 1280 by 1024
// and 1920 by 1080 screens, full screens of 4:3, 16:9 and 16:10, and
// windows smaller than the picture down to the least a window may be.
constexpr std::pair<int, int> kSizes[] = {
    {720, 400},  {818, 614},  {1152, 864},  {1440, 1080}, {1920, 1080}, {1680, 1050},
    {1000, 500}, {1366, 768}, {2880, 1600}, {500, 300},   {360, 200},
};

std::vector<SizeCase> allCases() {
  std::vector<SizeCase> cases;
  for (const auto& [width, height] : kSizes) {
    for (Scaling scaling : {Scaling::aspect, Scaling::integer, Scaling::stretch})
      cases.push_back({width, height, scaling});
  }
  return cases;
}

std::string caseName(const ::testing::TestParamInfo<SizeCase>& info) {
  const SizeCase& c = info.param;
  constexpr const char* kScalings[] = {"aspect", "integer", "stretch"};
  return std::to_string(c.width) + "x" + std::to_string(c.height) + "_" +
         kScalings[static_cast<int>(c.scaling)];
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowPainterOnDummyVideo, ::testing::ValuesIn(allCases()),
                         caseName);

// A window's surface with no video behind it, and the display that shows
// the window: what the painter sends is copied from the surface onto the
// display, and the display can lose what it shows, as a window that was
// covered has.
class FakeSurfaceWindow final : public SurfaceWindow {
 public:
  FakeSurfaceWindow(int width, int height)
      : width_(width), height_(height), display_(static_cast<std::size_t>(width) * height, 0) {
    makeSurfaceAnew();
  }
  ~FakeSurfaceWindow() override { SDL_FreeSurface(surface_); }
  FakeSurfaceWindow(const FakeSurfaceWindow&) = delete;
  FakeSurfaceWindow& operator=(const FakeSurfaceWindow&) = delete;

  SDL_Surface* surface() override { return surface_; }
  void sendWhole() override { copyRows({0, 0, width_, height_}); }
  void sendRects(std::span<const SDL_Rect> rects) override {
    for (const SDL_Rect& rect : rects)
      copyRows(rect);
  }

  // The window was covered: the display no longer shows it.
  void cover() { std::fill(display_.begin(), display_.end(), 0); }
  // SDL made the surface anew, blank, as after a resize (at another
  // address; where a freed one is reused, the same).
  void makeSurfaceAnew() {
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGB888);
  }
  // The same, where SDL's new surface has the old one's address.
  void blankSurfaceInPlace() {
    surface_->userdata = nullptr;
    SDL_FillRect(surface_, nullptr, 0);
  }
  const std::vector<std::uint32_t>& display() const { return display_; }

 private:
  void copyRows(const SDL_Rect& rect) {
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(
          static_cast<const std::uint8_t*>(surface_->pixels) +
          static_cast<std::ptrdiff_t>(y) * surface_->pitch);
      for (int x = rect.x; x < rect.x + rect.w; ++x)
        display_[static_cast<std::size_t>(y) * width_ + x] = row[x] & 0xFFFFFF;
    }
  }

  int width_;
  int height_;
  SDL_Surface* surface_ = nullptr;
  std::vector<std::uint32_t> display_;
};

constexpr int kWindowWidth = 1000;
constexpr int kWindowHeight = 700;

// What the display shows of `image` painted whole into a fresh window.
std::vector<std::uint32_t> displayOfWhole(const ScreenImage& image) {
  FakeSurfaceWindow window(kWindowWidth, kWindowHeight);
  WindowSurfacePainter painter;
  std::string error;
  EXPECT_TRUE(painter.open(window, error)) << error;
  painter.paint(composePicture(image, embeddedGlyphFont(), BlinkPhases{}), ChangedRows().set(),
                Scaling::aspect, true);
  return window.display();
}

struct SendCase {
  const char* name;
  // What befalls the window after the first picture has been painted and
  // shown: `before` is done, then `second` painted with the rows of it
  // that differ from the first and with or without the window changed.
  std::function<void(FakeSurfaceWindow&)> before;
  bool secondDiffers;
  bool windowChanged;
  bool showsSecondPicture;  // else the display stays black
};

void PrintTo(const SendCase& c, std::ostream* out) {
  *out << c.name;
}

class WindowSurfacePainterSends : public ::testing::TestWithParam<SendCase> {};

TEST_P(WindowSurfacePainterSends, WhatTheDisplayLacks) {
  const SendCase& c = GetParam();
  const ScreenImage first = busyScreen();
  const ScreenImage second = c.secondDiffers ? withSomeRowsChanged(first) : first;
  FakeSurfaceWindow window(kWindowWidth, kWindowHeight);
  WindowSurfacePainter painter;
  std::string error;
  ASSERT_TRUE(painter.open(window, error)) << error;
  std::vector<std::uint32_t> picture = composePicture(first, embeddedGlyphFont(), BlinkPhases{});
  painter.paint(picture, ChangedRows().set(), Scaling::aspect, false);
  ASSERT_EQ(window.display(), displayOfWhole(first));

  c.before(window);
  const ChangedRows changed = composeChangedCells(first, BlinkPhases{}, second, BlinkPhases{},
                                                  embeddedGlyphFont(), picture);
  painter.paint(picture, changed, Scaling::aspect, c.windowChanged);
  if (c.showsSecondPicture) {
    EXPECT_EQ(window.display(), displayOfWhole(second));
  } else {
    EXPECT_TRUE(std::all_of(window.display().begin(), window.display().end(),
                            [](std::uint32_t pixel) { return pixel == 0; }));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowSurfacePainterSends,
    ::testing::Values(
        // An expose with the picture unchanged: all of it again.
        SendCase{"Uncovered", [](FakeSurfaceWindow& w) { w.cover(); }, false, true, true},
        SendCase{"UncoveredWhileRowsChanged", [](FakeSurfaceWindow& w) { w.cover(); }, true, true,
                 true},
        // Only the changed rows go, and they are enough.
        SendCase{"RowsChanged", [](FakeSurfaceWindow&) {}, true, false, true},
        // The surface made anew, blank: drawn whole into it and sent, with
        // or without an event that says so.
        SendCase{"SurfaceLost",
                 [](FakeSurfaceWindow& w) {
                   w.makeSurfaceAnew();
                   w.cover();
                 },
                 false, true, true},
        SendCase{"SurfaceLostInPlaceUntold",
                 [](FakeSurfaceWindow& w) {
                   w.blankSurfaceInPlace();
                   w.cover();
                 },
                 false, false, true},
        // Nothing changed and nothing lost: nothing is sent.
        SendCase{"NothingToSend", [](FakeSurfaceWindow& w) { w.cover(); }, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brimmel
