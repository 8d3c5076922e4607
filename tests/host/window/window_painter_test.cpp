// The window surface's CPU scaling against SDL's software renderer, on SDL's
// dummy video driver: at each window size and in each scaling the two show
// the same pixels, bit for bit, for a whole picture, for one where a few
// rows changed and only those were painted again, and after a resize.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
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

}  // namespace
}  // namespace brimmel
