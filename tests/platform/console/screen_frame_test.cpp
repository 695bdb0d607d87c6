// The comfort frame over the picture: where it stands, and that it gives back
// every pixel it covered and takes no game time.
#include "platform/console/screen_frame.h"

#include <gtest/gtest.h>

#include "support/test_platform.h"

namespace grendara {
namespace {

// A picture with a different colour at nearly every pixel, so that a pixel
// put back wrong shows.
void paintPattern(Framebuffer& fb) {
  for (int y = 0; y < fb.height(); ++y)
    for (int x = 0; x < fb.width(); ++x) fb.plotPoint(x, y, (x * 7 + y * 3) % 16);
}

TEST(ScreenFrame, LiesAlongTheInsideOfTheRectangleAndGivesBackWhatItCovered) {
  Framebuffer fb;
  paintPattern(fb);
  fb.plotPoint(123, 45, 6);  // the turtle's last point
  const auto before = fb.pixels();
  ScreenFrame frame;
  frame.show(fb, 639, 149, 0, 0, 3, 4);  // corners in either order
  struct Pixel {
    const char* where;
    int x, y;
    bool framed;
  } pixels[] = {
      {"top left corner", 0, 0, true},
      {"third row of the top", 320, 2, true},
      {"fourth row of the top", 320, 3, false},
      {"bottom row", 320, 149, true},
      {"third row from the bottom", 5, 147, true},
      {"under the view", 320, 150, false},
      {"left side", 2, 75, true},
      {"just inside the left side", 3, 75, false},
      {"right side", 637, 75, true},
      {"just inside the right side", 636, 75, false},
      {"bottom right corner", 639, 149, true},
      {"the middle", 320, 75, false},
  };
  for (const Pixel& p : pixels) {
    const int under = before[static_cast<std::size_t>(p.y * fb.width() + p.x)];
    EXPECT_EQ(fb.pixel(p.x, p.y), p.framed ? 4 : under) << p.where;
  }
  EXPECT_EQ(fb.lastX(), 123);
  EXPECT_EQ(fb.lastY(), 45);
  frame.hide(fb);
  EXPECT_EQ(fb.pixels(), before);
  EXPECT_FALSE(frame.shown());
}

TEST(ScreenFrame, NarrowRectanglesShownTwiceAndHiddenTwiceLeaveNoTrace) {
  struct Case {
    const char* what;
    int x1, y1, x2, y2, width;
  } cases[] = {
      {"sides that meet", 10, 10, 15, 14, 3},
      {"wider than the rectangle", 10, 10, 11, 30, 5},
      {"one pixel", 10, 10, 10, 10, 3},
      {"over the screen's edges", -5, -5, 700, 250, 8},
  };
  for (const Case& c : cases) {
    Framebuffer fb;
    paintPattern(fb);
    const auto before = fb.pixels();
    ScreenFrame frame;
    frame.show(fb, c.x1, c.y1, c.x2, c.y2, c.width, 14);
    frame.show(fb, c.x1, c.y1, c.x2, c.y2, c.width, 14);  // the first one goes first
    EXPECT_EQ(fb.pixel(std::max(0, c.x1), std::max(0, c.y1)), 14) << c.what;
    frame.hide(fb);
    frame.hide(fb);
    EXPECT_EQ(fb.pixels(), before) << c.what;
  }
}

TEST(ScreenFrame, ThePlatformsFrameShowsAtOnceAndTakesNoGameTime) {
  testing::TestGame t;
  paintPattern(t.platform.screen());
  const auto before = t.platform.screen().pixels();
  const auto start = t.platform.clock().micros();
  std::vector<int> seen;  // the top left pixel at each moment the backend sees
  t.backend.onTime = [&](const Framebuffer& fb) { seen.push_back(fb.pixel(0, 0)); };
  t.platform.showFrame(0, 0, 639, 149, 3, 4);
  t.platform.hideFrame();
  EXPECT_EQ(seen, std::vector<int>{4});
  EXPECT_EQ(t.platform.clock().micros(), start);
  EXPECT_EQ(t.platform.screen().pixels(), before);
}

}  // namespace
}  // namespace grendara
