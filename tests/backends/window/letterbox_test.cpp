// The picture's place in the window: the centred 4:3 rectangle, the whole-pixel
// picture nearest 4:3, the screenshot's scale and the first window size.
#include "backends/window/letterbox.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace grendara {
namespace {

TEST(Letterbox, FillsTheLargestCentredFourByThreeRectangle) {
  struct Case {
    int w, h;
    Rect expected;
  };
  const Case cases[] = {
      {1280, 960, {0, 0, 1280, 960}},      // exactly 4:3: all of it
      {1920, 1080, {240, 0, 1440, 1080}},  // wide screen: black bars left and right
      {1500, 600, {350, 0, 800, 600}},
      {1000, 1000, {0, 125, 1000, 750}},  // tall window: bars above and below
      {640, 1200, {0, 360, 640, 480}},
      {1001, 751, {0, 0, 1001, 751}},  // 750.75 rounds up and still fits
      {1, 1, {0, 0, 1, 1}},
      {0, 600, {0, 0, 0, 0}},  // a minimised window
      {800, -5, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(letterbox(c.w, c.h), c.expected) << c.w << "x" << c.h;
  }
}

TEST(Letterbox, AtAnySizeFitsTouchesTwoSidesIsCentredAndKeepsTheShape) {
  for (int w = 1; w <= 700; w += 7) {
    for (int h = 1; h <= 700; h += 3) {
      const Rect r = letterbox(w, h);
      ASSERT_GE(r.x, 0);
      ASSERT_GE(r.y, 0);
      ASSERT_LE(r.x + r.w, w);
      ASSERT_LE(r.y + r.h, h);
      ASSERT_TRUE(r.w == w || r.h == h) << w << "x" << h;            // largest
      ASSERT_LE(std::abs((w - r.w) - 2 * r.x), 1) << w << "x" << h;  // centred
      ASSERT_LE(std::abs((h - r.h) - 2 * r.y), 1) << w << "x" << h;
      // 4:3 to within the rounding of one side to a whole pixel.
      ASSERT_LE(std::abs(r.w * 3 - r.h * 4), 2) << w << "x" << h;
    }
  }
}

// The game's modes, each shown at 4:3 on the PC's monitor.
struct Mode {
  int w, h;
};
constexpr Mode kModes[] = {{640, 200}, {640, 350}, {320, 200}};

TEST(IntegerLayout, ChoosesTheWholeFactorsNearestFourByThreeThatFitCentred) {
  struct Case {
    int windowW, windowH, pictureW, pictureH;
    IntegerLayout expected;
  };
  const Case cases[] = {
      // 2x5 (1280x1000) is too tall; 2x4 (1.6) is nearer 4:3 than 1x3 (1.07).
      {1280, 960, 640, 200, {2, 4, {0, 80, 1280, 800}}},
      {1280, 960, 640, 350, {2, 2, {0, 130, 1280, 700}}},
      {1280, 960, 320, 200, {3, 4, {160, 80, 960, 800}}},
      {1920, 1080, 640, 200, {2, 5, {320, 40, 1280, 1000}}},
      {1920, 1080, 640, 350, {2, 3, {320, 15, 1280, 1050}}},
      {1920, 1080, 320, 200, {4, 5, {320, 40, 1280, 1000}}},
      {1000, 700, 640, 200, {1, 2, {180, 150, 640, 400}}},
      {1000, 700, 640, 350, {1, 1, {180, 175, 640, 350}}},
      // 2x2 and 3x3 are the same shape: the larger wins.
      {1000, 700, 320, 200, {3, 3, {20, 50, 960, 600}}},
      // Not one screen pixel per game pixel fits: the 4:3 rectangle after all.
      {600, 400, 640, 200, {0, 0, letterbox(600, 400)}},
      {0, 0, 640, 200, {0, 0, {}}},  // a minimised window
  };
  for (const Case& c : cases) {
    EXPECT_EQ(integerLayout(c.windowW, c.windowH, c.pictureW, c.pictureH), c.expected)
        << c.windowW << "x" << c.windowH << " showing " << c.pictureW << "x" << c.pictureH;
  }
}

TEST(IntegerLayout, AtAnySizeFitsIsCentredAndIsWholeTimesThePicture) {
  for (const Mode& m : kModes) {
    for (int w = m.w; w <= 2600; w += 37) {
      for (int h = m.h; h <= 1700; h += 29) {
        const IntegerLayout l = integerLayout(w, h, m.w, m.h);
        ASSERT_GE(l.sx, 1);
        ASSERT_GE(l.sy, 1);
        ASSERT_EQ(l.picture.w, l.sx * m.w);
        ASSERT_EQ(l.picture.h, l.sy * m.h);
        ASSERT_LE(l.picture.w, w);
        ASSERT_LE(l.picture.h, h);
        ASSERT_LE(std::abs((w - l.picture.w) - 2 * l.picture.x), 1) << w << "x" << h;
        ASSERT_LE(std::abs((h - l.picture.h) - 2 * l.picture.y), 1) << w << "x" << h;
        ASSERT_EQ(pictureRect(Scaling::integer, w, h, m.w, m.h), l.picture);
      }
    }
  }
}

TEST(IntegerLayout, FitIsTheFourByThreeRectangle) {
  EXPECT_EQ(pictureRect(Scaling::fit, 1920, 1080, 640, 200), letterbox(1920, 1080));
}

TEST(ScreenshotScale, Is1280WideAndTheWholeRowsNearestFourByThree) {
  EXPECT_EQ(screenshotScale(640, 200), (IntegerLayout{2, 5, {0, 0, 1280, 1000}}));
  EXPECT_EQ(screenshotScale(640, 350), (IntegerLayout{2, 3, {0, 0, 1280, 1050}}));
  EXPECT_EQ(screenshotScale(320, 200), (IntegerLayout{4, 5, {0, 0, 1280, 1000}}));
}

TEST(Letterbox, WindowOpensAt1280x960OrTheLargestFourByThreeThatFits) {
  EXPECT_EQ(initialWindowSize(1920, 1050), (Size{1280, 960}));
  EXPECT_EQ(initialWindowSize(3840, 2120), (Size{1280, 960}));  // never larger
  EXPECT_EQ(initialWindowSize(1280, 960), (Size{1280, 960}));
  EXPECT_EQ(initialWindowSize(1366, 740), (Size{984, 738}));  // a small laptop, panel at the bottom
  EXPECT_EQ(initialWindowSize(800, 1200), (Size{800, 600}));  // a screen turned upright
  EXPECT_EQ(initialWindowSize(1023, 767), (Size{1020, 765}));
}

TEST(Letterbox, WindowOpensAtTheSizeAskedWhenTheDesktopHoldsIt) {
  EXPECT_EQ(initialWindowSize(1920, 1050, {1000, 700}), (Size{1000, 700}));
  EXPECT_EQ(initialWindowSize(1920, 1050, {1920, 1050}), (Size{1920, 1050}));
  // Too large for the desktop: the largest 4:3 that fits both.
  EXPECT_EQ(initialWindowSize(1366, 740, {1920, 1080}), (Size{984, 738}));
}

}  // namespace
}  // namespace grendara
