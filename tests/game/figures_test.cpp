// The figures' vocabulary: each step draws what it says, moved by the origin
// it is drawn at, and a list draws its steps in order at one origin.
#include "game/figures.h"

#include <gtest/gtest.h>

#include "platform/colours.h"
#include "support/pixel_count.h"
#include "support/test_platform.h"

namespace grendara {
namespace {

using namespace colour;
using namespace figures;
using testing::countColour;
using testing::TestGame;

// A black 640 x 200 screen to draw on.
struct FiguresTest : ::testing::Test {
  TestGame t;
  void SetUp() override { t.platform.clearScreen(); }
  int count(int colour, int x1, int y1, int x2, int y2) const {
    return countColour(t, colour, x1, y1, x2, y2);
  }
  int countAll(int colour) const { return count(colour, 0, 0, 639, 199); }
};

TEST_F(FiguresTest, ABoxAtAnOriginFillsTheRectangleBetweenItsMovedCorners) {
  // Corners (10, 20) and (30, 25) from the origin (100, 50): x 110-130, y 70-75.
  draw(t.platform, {box(10, 20, 30, 25), red}, {100, 50});
  EXPECT_EQ(count(red, 110, 70, 130, 75), 21 * 6);
  EXPECT_EQ(countAll(red), 21 * 6) << "nothing outside the box";
  // The same box with its corners the other way round.
  t.platform.clearScreen();
  draw(t.platform, {box(30, 25, 10, 20), red}, {100, 50});
  EXPECT_EQ(count(red, 110, 70, 130, 75), 21 * 6);
  EXPECT_EQ(countAll(red), 21 * 6);
}

TEST_F(FiguresTest, ALineRunsBetweenItsMovedEnds) {
  draw(t.platform, {line(0, 0, 20, 0), white}, {50, 60});
  EXPECT_EQ(count(white, 50, 60, 70, 60), 21);
  EXPECT_EQ(countAll(white), 21);
  draw(t.platform, {line(5, -10, 5, 10), cyan}, {300, 100});
  EXPECT_EQ(count(cyan, 305, 90, 305, 110), 21);
  EXPECT_EQ(countAll(cyan), 21);
}

TEST_F(FiguresTest, ARingIsAnOutlineAroundItsMovedCentre) {
  draw(t.platform, {ring(10, 0, 20), white}, {190, 100});
  EXPECT_EQ(t.pixel(180, 100), white) << "left end";
  EXPECT_EQ(t.pixel(220, 100), white) << "right end";
  EXPECT_EQ(t.pixel(179, 100), black) << "left of it";
  EXPECT_EQ(t.pixel(221, 100), black) << "right of it";
  EXPECT_EQ(count(white, 181, 100, 219, 100), 0) << "no fill inside";
}

TEST_F(FiguresTest, ADiscsFillReachesItsOutlineAndStops) {
  draw(t.platform, {disc(0, 0, 20), yellow}, {200, 100});
  // The centre row is yellow from end to end, and no further.
  EXPECT_EQ(count(yellow, 180, 100, 220, 100), 41);
  EXPECT_EQ(t.pixel(179, 100), black);
  EXPECT_EQ(t.pixel(221, 100), black);
  // Every yellow pixel lies within the outline's span (radius 20 across, 9 up and down).
  EXPECT_EQ(countAll(yellow), count(yellow, 180, 91, 220, 109));
  EXPECT_GT(countAll(yellow), 41 * 9);
}

TEST_F(FiguresTest, ADiscIsFilledFromItsFillPoint) {
  // A yellow bar through the disc splits its inside in two: the fill reaches
  // only the part its fill point lies in.
  const Point origin{200, 100};
  t.platform.fillBox(205, 80, 205, 120, yellow);
  draw(t.platform, {discFilledFrom(0, 0, 20, -10, 0), yellow}, origin);
  EXPECT_EQ(t.pixel(190, 100), yellow) << "the fill point's side";
  EXPECT_EQ(t.pixel(212, 100), black) << "beyond the bar";

  t.platform.clearScreen();
  t.platform.fillBox(205, 80, 205, 120, yellow);
  draw(t.platform, {discFilledFrom(0, 0, 20, 10, 0), yellow}, origin);
  EXPECT_EQ(t.pixel(190, 100), black) << "beyond the bar";
  EXPECT_EQ(t.pixel(212, 100), yellow) << "the fill point's side";
}

TEST_F(FiguresTest, NestedRingsCoverADiscWhereAFillWouldStop) {
  // A bar of the rings' own colour through the disc does not stop them.
  t.platform.fillBox(205, 80, 205, 120, cyan);
  draw(t.platform, {nestedRings(0, 0, 20), cyan}, {200, 100});
  EXPECT_EQ(count(cyan, 180, 100, 220, 100), 41) << "the centre row, end to end";
  EXPECT_EQ(t.pixel(179, 100), black);
  EXPECT_EQ(t.pixel(221, 100), black);
  EXPECT_EQ(t.pixel(212, 100), cyan) << "beyond the bar, where a fill from the centre stops";
}

TEST_F(FiguresTest, AFillStartsAtItsMovedPointAndStopsAtItsOwnColour) {
  // A red frame at x 300-320, y 50-60, with a fill from inside it.
  const Point origin{300, 50};
  const Step frame[] = {
      {line(0, 0, 20, 0), red}, {line(20, 0, 20, 10), red}, {line(20, 10, 0, 10), red},
      {line(0, 10, 0, 0), red}, {fill(10, 5), red},
  };
  draw(t.platform, frame, origin);
  EXPECT_EQ(count(red, 300, 50, 320, 60), 21 * 11) << "the frame and all inside it";
  EXPECT_EQ(countAll(red), 21 * 11) << "nothing outside it";
}

TEST_F(FiguresTest, AListDrawsItsStepsInOrderAndTheOriginOnlyMovesThem) {
  const Step picture[] = {
      {box(0, 0, 9, 9), red},
      {box(5, 5, 14, 14), blue},  // over the red box's corner
      {disc(20, 7, 4), yellow},
  };
  draw(t.platform, picture, {300, 100});
  EXPECT_EQ(t.pixel(302, 102), red);
  EXPECT_EQ(t.pixel(307, 107), blue) << "the later box covers the earlier";
  EXPECT_EQ(t.pixel(320, 107), yellow);

  // At another origin the very same picture, moved.
  TestGame moved;
  moved.platform.clearScreen();
  draw(moved.platform, picture, {337, 121});
  int differing = 0;
  for (int y = 0; y + 21 < 200; ++y)
    for (int x = 0; x + 37 < 640; ++x) differing += t.pixel(x, y) != moved.pixel(x + 37, y + 21);
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(moved.pixel(339, 123), red);
}

}  // namespace
}  // namespace grendara
