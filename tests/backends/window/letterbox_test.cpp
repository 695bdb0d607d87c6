// The picture's place in the window: the centred 4:3 rectangle and the first window size.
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

TEST(Letterbox, WindowOpensAt1280x960OrTheLargestFourByThreeThatFits) {
  EXPECT_EQ(initialWindowSize(1920, 1050), (Size{1280, 960}));
  EXPECT_EQ(initialWindowSize(3840, 2120), (Size{1280, 960}));  // never larger
  EXPECT_EQ(initialWindowSize(1280, 960), (Size{1280, 960}));
  EXPECT_EQ(initialWindowSize(1366, 740), (Size{984, 738}));  // a small laptop, panel at the bottom
  EXPECT_EQ(initialWindowSize(800, 1200), (Size{800, 600}));  // a screen turned upright
  EXPECT_EQ(initialWindowSize(1023, 767), (Size{1020, 765}));
}

}  // namespace
}  // namespace grendara
