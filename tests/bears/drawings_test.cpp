// The bear drawings: each kind's picture at a fixed anchor on plain sky, the
// clipping at the extreme anchors, and the placing of a bear by its roll.
#include "bears/drawings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <span>
#include <vector>

#include "platform/colours.h"
#include "support/pixel_count.h"
#include "support/test_platform.h"
#include "support/watching_backend.h"

namespace grendara {
namespace {

using testing::countColour;
using testing::TestGame;
using testing::WatchingBackend;

using namespace colour;

// The sky the bears are drawn on.
constexpr int kSky = lightBlue;

// One pixel a correct drawing has, relative to the bear's anchor.
struct PixelCheck {
  // Offsets are added to the anchor the test drew at, so a negative dy lies above it: rows grow
  // downward. With the anchor at (200, 100), the check {90, -50} reads pixel (290, 50).
  int dx, dy, colour;
  // Printed on a failure beside the absolute position, since the offsets alone say little about
  // which part of the bear is wrong.
  const char* why;
};

// Both corners belong to the box, hence the +1 on each side: columns X-70 to X-20 by rows Y+40 to
// Y+55 give 51 * 16 = 816 pixels. Comparing a colour count with this number proves that a box is
// solid.
int area(int x1, int y1, int x2, int y2) {
  return (x2 - x1 + 1) * (y2 - y1 + 1);
}

// A rectangle with inclusive corners. The defaults are inside out on purpose: the first min or max
// with a real coordinate replaces them, and a rectangle still equal to Rect{} means that no pixel
// was found.
struct Rect {
  int x1 = INT_MAX, y1 = INT_MAX, x2 = INT_MIN, y2 = INT_MIN;
  bool operator==(const Rect&) const = default;
};

// Lets a failed EXPECT_EQ print the corners as readable numbers. It has to stay in the namespace
// of Rect, where the test library's lookup finds it.
std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "(" << r.x1 << ", " << r.y1 << ")-(" << r.x2 << ", " << r.y2 << ")";
}

// The view as the tests start it: plain light-blue sky over rows 0-149, the
// black rows below untouched, so every pixel a bear covers shows.
void paintSky(Platform& p) {
  // Stops at row 149, so the fill must follow a fresh or cleared screen: whatever an earlier
  // drawing left below that row would survive it.
  p.fillBox(0, 0, 639, 149, kSky);
}
// The untouched background is two-coloured, so the comparison depends on the row. A bear's black
// pixel below row 149 would go unnoticed, while the huge bear's white legs on row 150 do show.
int skyColourAt(int y) {
  return y <= 149 ? kSky : black;
}

// The smallest rectangle holding every pixel that differs from the plain sky.
Rect changedArea(const TestGame& t) {
  Rect r;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 640; ++x) {
      // Only the final colour is compared, so a pixel repainted in the background's own colour
      // counts as unchanged.
      if (t.pixel(x, y) == skyColourAt(y)) continue;
      // The right side is worked out from the old corners before r is assigned. A first find at
      // (10, 20) gives (10, 20)-(10, 20); a second at (4, 30) widens it to (4, 20)-(10, 30).
      r = {std::min(r.x1, x), std::min(r.y1, y), std::max(r.x2, x), std::max(r.y2, y)};
    }
  }
  return r;
}

// The test library builds a new fixture for each test, so pictures never carry over from one test
// to another. Within a test they do, and a test that needs a fresh background for a second bear
// has to clear and repaint it.
struct BearPicture : ::testing::Test {
  TestGame t;
  void SetUp() override { paintSky(t.platform); }
  // Goes straight to the drawing with a chosen anchor, so no roll is involved and the expected
  // pixels are fixed.
  void draw(int kind, int x, int y) { drawBearAt(t.platform, kind, x, y); }
  int count(int colour, int x1, int y1, int x2, int y2) const {
    return countColour(t, colour, x1, y1, x2, y2);
  }
  // Uses EXPECT rather than ASSERT, so one run reports all the wrong pixels of a picture instead
  // of the first alone. The shape of the failures often shows whether a part is missing or merely
  // shifted.
  void expectPixels(int x, int y, std::span<const PixelCheck> checks) const {
    for (const PixelCheck& c : checks) {
      EXPECT_EQ(t.pixel(x + c.dx, y + c.dy), c.colour)
          << c.why << " at (" << x + c.dx << ", " << y + c.dy << ")";
    }
  }
};

TEST_F(BearPicture, StandingBearHasARedMouthWithWhiteAndYellowTeethAndBlackEyes) {
  // The picture spans columns 0 to 200 and rows -70 to 30 from the anchor, so here it covers (200,
  // 30)-(400, 130): nothing is clipped and the sky is visible on every side.
  const int X = 200, Y = 100;
  draw(1, X, Y);
  // Many checks come in pairs on either side of an edge. The left eye is black at dx 87 and the
  // head is brown at 86, so an eye one pixel wider or moved left fails the second check.
  const PixelCheck checks[] = {
      {90, -50, red, "mouth, left column, between the rows of teeth"},
      {110, -49, red, "mouth, right column"},
      {96, -52, red, "mouth under the short yellow upper tooth"},
      {106, -55, red, "mouth between the third and fourth upper teeth"},
      {99, -46, red, "mouth between the first lower tooth and the yellow one"},
      {89, -50, black, "mouth rim, left"},
      {100, -56, black, "mouth rim, top"},
      {112, -44, black, "mouth rim, bottom right corner"},
      {90, -55, white, "first upper tooth"},
      {93, -52, white, "first upper tooth, its lowest row"},
      {95, -55, yellow, "yellow upper tooth"},
      {98, -53, yellow, "yellow upper tooth, its lower right corner"},
      {104, -54, white, "third upper tooth"},
      {110, -51, white, "long upper tooth at the right, its tip"},
      {93, -45, white, "first lower tooth"},
      {97, -48, white, "first lower tooth, its right edge"},
      {100, -48, yellow, "yellow lower tooth"},
      {103, -45, yellow, "yellow lower tooth, its right edge"},
      {108, -46, white, "last lower tooth"},
      {90, -60, black, "left eye"},
      {87, -60, black, "left eye, its left end"},
      {86, -60, brown, "head just left of the left eye"},
      {110, -60, black, "right eye"},
      {113, -60, black, "right eye, its right end"},
      {100, -70, brown, "top of the head"},
      {100, -71, kSky, "above the head"},
      {0, -40, brown, "left hand"},
      {200, -30, brown, "right hand"},
      {-1, -35, kSky, "left of the left hand"},
      {201, -35, kSky, "right of the right hand"},
      {100, 0, brown, "bottom of the body"},
      {100, 5, kSky, "between the legs"},
      {70, 30, brown, "left foot"},
      {130, 30, brown, "right foot"},
      {100, 31, kSky, "below the feet"},
  };
  expectPixels(X, Y, checks);
  // The mouth box: 231 pixels, 112 of them teeth (84 white, 28 yellow).
  EXPECT_EQ(count(red, X + 90, Y - 55, X + 110, Y - 45), 119);
  // The three counts 119 + 84 + 28 add up to the full 21 * 11 = 231 pixels, so no black rim pixel
  // or stray colour can lie inside the mouth box.
  EXPECT_EQ(count(white, X + 90, Y - 55, X + 110, Y - 45), 84);
  EXPECT_EQ(count(yellow, X + 90, Y - 55, X + 110, Y - 45), 28);
}

TEST_F(BearPicture, BlackFrontBearHasAGreyHeadRimAndRedInnerEars) {
  // This picture is not centred on its anchor: the body runs from -74 to 84, with its middle at dx
  // 5. That is why the nose, the muzzle and the tops of the head are probed at 5 and not at 0.
  const int X = 320, Y = 90;
  draw(2, X, Y);
  // The body, ears and pupils share one black, so a gap between them would not show by colour
  // alone. The dark grey rim and the sky probes mark where one part ends and the next begins.
  const PixelCheck checks[] = {
      {5, 20, black, "body below the head"},
      {-72, 0, black, "body beside the left limb"},
      {84, 0, black, "right end of the body"},
      {85, 0, kSky, "right of the body"},
      {-75, 0, kSky, "left of the body"},
      {-70, 55, black, "left limb, its bottom left corner"},
      {80, 55, black, "right limb, its bottom right corner"},
      {5, 40, kSky, "between the limbs under the body"},
      {45, -15, darkGrey, "head rim, right end"},
      {-35, -15, darkGrey, "head rim, left end"},
      {5, -32, darkGrey, "head rim, top"},
      {5, 2, darkGrey, "head rim, bottom"},
      {-15, -32, lightRed, "left inner ear"},
      {25, -32, lightRed, "right inner ear"},
      {-23, -32, black, "left ear, its outer end"},
      {-15, -35, black, "top of the left ear"},
      {-15, -36, kSky, "above the left ear"},
      {33, -32, black, "right ear, its outer end"},
      {-14, -20, darkGrey, "left eye"},
      {-10, -20, black, "left pupil"},
      {24, -20, darkGrey, "right eye"},
      {20, -20, black, "right pupil"},
      {5, -13, black, "nose"},
      {5, -6, brown, "muzzle below the nose"},
      {-8, -10, brown, "muzzle, left part"},
  };
  expectPixels(X, Y, checks);
}

// Kind 3 keeps the span and the head layout of kind 2, and the checks concentrate on what differs.
// They also pin the painting order: the right eye has to come after the patch, or the patch would
// cover its dark grey end at dx 24.
TEST_F(BearPicture, SpottedFrontBearHasBlackPawsAnEyePatchOnTheRightAndBlackSpots) {
  const int X = 320, Y = 90;
  draw(3, X, Y);
  const PixelCheck checks[] = {
      {-45, 39, white, "left limb just above its paw"},
      {55, 44, white, "right limb just above its paw, five rows lower than the left"},
      {55, 40, white, "right limb beside the top of the left paw"},
      {20, -17, black, "patch just below the right eye"},
      {30, -20, black, "patch right of the right eye"},
      {-10, -17, white, "head just below the left eye: no patch there"},
      {-20, -20, white, "head left of the left eye"},
      {-14, -20, darkGrey, "left eye"},
      {24, -20, darkGrey, "right eye, drawn over the patch"},
      {20, -20, black, "right pupil"},
      {5, 19, black, "middle of the big spot on the belly"},
      {-30, 16, black, "middle of the spot on the left"},
      {-65, 16, black, "left spot, its left end"},
      {-67, 16, white, "left limb beside the left spot"},
      {60, 0, black, "small spot on the right limb"},
      {76, 0, white, "right limb beside the small spot"},
      {-74, 0, white, "left end of the body"},
      {84, 0, white, "right end of the body"},
      {-75, 0, kSky, "left of the body"},
      {5, -33, white, "top of the body, above the head rim"},
      {5, -34, kSky, "above the body"},
      {5, -32, darkGrey, "head rim, top"},
      {-15, -32, lightRed, "left inner ear"},
      {-23, -32, black, "left ear, its outer end"},
      {5, -6, brown, "muzzle"},
  };
  expectPixels(X, Y, checks);
  // Paws: the left box 16 rows high, the right one 11, both wholly black.
  EXPECT_EQ(count(black, X - 70, Y + 40, X - 20, Y + 55), area(X - 70, Y + 40, X - 20, Y + 55));
  // The row directly above the paw must hold no black at all. Together with the solid box before
  // it, this fixes the paw's top at exactly row Y + 40.
  EXPECT_EQ(count(black, X - 70, Y + 39, X - 20, Y + 39), 0);
  // The right paw's box is 51 columns by 11 rows, 561 pixels. Its top lies at Y + 45, five rows
  // below the left one, so the two boxes cannot share one set of rows.
  EXPECT_EQ(count(black, X + 30, Y + 45, X + 80, Y + 55), area(X + 30, Y + 45, X + 80, Y + 55));
  EXPECT_EQ(count(black, X + 30, Y + 44, X + 80, Y + 44), 0);
  // The body is a white disc of outlines: its centre row is whole from end to end.
  EXPECT_EQ(count(kSky, X - 74, Y, X + 84, Y), 0);
  // Off the axes neighbouring outlines may leave a pixel of sky between them;
  // the shoulder above the left limb is white but for a few of those.
  const int shoulder = area(X - 60, Y - 16, X - 40, Y - 11);
  // The box is 21 by 6, 126 pixels. White is counted first and sky is then added to reach the full
  // area, which rules out a third colour in the shoulder.
  const int whitePixels = count(white, X - 60, Y - 16, X - 40, Y - 11);
  EXPECT_EQ(whitePixels + count(kSky, X - 60, Y - 16, X - 40, Y - 11), shoulder);
  // Integer arithmetic gives 126 * 9 / 10 = 113, so at most 13 pixels of sky may remain. An exact
  // count would tie the test to how the outlines happen to round.
  EXPECT_GE(whitePixels, shoulder * 9 / 10);
}

// Kind 6 has the span of kinds 2 and 3, but its ears are grey inside a black outline. Probes on
// the outline, just inside it and just outside it tell a proper fill from one that is missing or
// has leaked.
TEST_F(BearPicture, GreyFrontBearHasAWhiteHeadRimAndGreyEarsWithABlackRim) {
  const int X = 320, Y = 90;
  draw(6, X, Y);
  const PixelCheck checks[] = {
      {5, 20, darkGrey, "body below the head"},
      {-72, 0, darkGrey, "body beside the left limb"},
      {-70, 55, darkGrey, "left limb, its bottom left corner"},
      {80, 55, darkGrey, "right limb, its bottom right corner"},
      {45, -15, white, "head rim, right end"},
      {-35, -15, white, "head rim, left end"},
      {5, -32, white, "head rim, top"},
      {5, 2, white, "head rim, bottom"},
      {-14, -20, white, "left eye"},
      {-10, -20, black, "left pupil"},
      {24, -20, white, "right eye"},
      {20, -20, black, "right pupil"},
      {-23, -32, black, "left ear's rim, outer end"},
      {-7, -32, black, "left ear's rim, inner end"},
      {17, -32, black, "right ear's rim, inner end"},
      {33, -32, black, "right ear's rim, outer end"},
      {-19, -34, darkGrey, "left ear inside its rim"},
      {29, -34, darkGrey, "right ear inside its rim"},
      {-15, -32, lightRed, "left inner ear"},
      {25, -32, lightRed, "right inner ear"},
      {5, -13, black, "nose"},
      {5, -6, brown, "muzzle below the nose"},
  };
  expectPixels(X, Y, checks);
  // The grey fill of an ear stays inside its own outline: the sky beside it is untouched.
  EXPECT_EQ(t.pixel(X - 24, Y - 32), kSky);
  // The right ear's outline ends at dx 33, so this is the first pixel beyond it, as -24 is for the
  // left ear, which ends at -23.
  EXPECT_EQ(t.pixel(X + 34, Y - 32), kSky);
}

// Here the anchor is the middle of the belly. The parts are nested, and walking left from the
// anchor crosses them in order: yellow to -10, brown from -11 to -20, the grey rim at -21 and sky
// at -22.
TEST_F(BearPicture, SmallBearHasAYellowBellyInsideABrownBodyRimmedInDarkGrey) {
  const int X = 320, Y = 60;
  draw(4, X, Y);
  const PixelCheck checks[] = {
      {0, 0, yellow, "middle of the belly"},
      {-10, 0, yellow, "belly, left end"},
      {10, 0, yellow, "belly, right end"},
      {0, 4, yellow, "belly, bottom"},
      {-11, 0, brown, "body left of the belly"},
      {11, 0, brown, "body right of the belly"},
      {0, 5, brown, "body below the belly"},
      {-20, 0, brown, "body, left end"},
      {-21, 0, darkGrey, "body rim, left"},
      {-22, 0, kSky, "left of the body"},
      {21, 0, darkGrey, "body rim, right"},
      {0, 8, brown, "body, bottom"},
      {0, 9, darkGrey, "body rim, bottom"},
      {0, 10, kSky, "below the body"},
      {0, -13, brown, "middle of the head"},
      {0, -19, darkGrey, "head rim, top"},
      {-7, -15, black, "left eye"},
      {7, -15, black, "right eye"},
      {-10, -19, brown, "left ear"},
      {-10, -21, darkGrey, "left ear's rim, top"},
      {10, -19, brown, "right ear"},
      {-20, -3, brown, "upper left paw"},
      {-24, -3, darkGrey, "upper left paw's rim, outer end"},
      {-25, -3, kSky, "left of the upper left paw"},
      {20, -3, brown, "upper right paw"},
      {24, -3, darkGrey, "upper right paw's rim, outer end"},
      {-15, 7, brown, "lower left paw"},
      {-19, 7, darkGrey, "lower left paw's rim, outer end"},
      {15, 7, brown, "lower right paw"},
  };
  expectPixels(X, Y, checks);
  // The belly's fill reaches its whole oval: no brown is left inside it.
  EXPECT_EQ(count(brown, X - 6, Y - 2, X + 6, Y + 2), 0);
}

TEST_F(BearPicture, HugeWhiteBearStandsOnTheGroundWithARedMouthFullOfTeeth) {
  // The anchor row is 0 because the picture hangs down from it: it spans rows 0 to 150. It
  // therefore crosses from the sky into the first black row, and the probes beside the legs expect
  // a different background on row 150 than on row 149.
  const int X = 200, Y = 0;
  draw(5, X, Y);
  const PixelCheck checks[] = {
      {40, 149, white, "left leg on the view's bottom row"},
      {40, 150, white, "left leg reaching the separator row"},
      {0, 150, white, "left leg, its bottom left corner"},
      {80, 150, white, "left leg, its bottom right corner"},
      {85, 149, kSky, "between the legs"},
      {85, 131, kSky, "between the legs, just below the body"},
      {130, 149, white, "right leg on the view's bottom row"},
      {170, 150, white, "right leg, its bottom right corner"},
      {171, 150, black, "right of the right leg on the separator row"},
      {171, 140, kSky, "right of the right leg"},
      {0, 151, black, "below the left leg"},
      {170, 100, white, "right side of the body"},
      {171, 100, kSky, "right of the body"},
      {-80, 30, white, "left arm, its top corner"},
      {250, 60, white, "right arm, its bottom corner"},
      {-81, 45, kSky, "left of the left arm"},
      {251, 45, kSky, "right of the right arm"},
      {85, 1, darkGrey, "head rim, top"},
      {85, 0, kSky, "above the head rim"},
      {35, 22, darkGrey, "head rim, left end"},
      {135, 22, darkGrey, "head rim, right end"},
      {85, 10, white, "head between the eyes"},
      {40, 22, white, "head, left side"},
      {70, 13, black, "left eye"},
      {100, 13, black, "right eye"},
      {70, 0, white, "left ear, its top"},
      {70, 1, white, "left ear, filled"},
      {100, 1, white, "right ear, filled"},
      {65, 20, black, "mouth rim, top left corner"},
      {106, 40, black, "mouth rim, bottom right corner"},
      {66, 30, black, "mouth rim, left side"},
      {67, 25, red, "mouth, left column"},
      {72, 25, red, "mouth between the first and second teeth"},
      {104, 35, red, "mouth, right column"},
      {80, 31, red, "mouth between an upper and a lower tooth"},
      {70, 22, white, "first upper tooth"},
      {75, 22, yellow, "second upper tooth, yellow"},
      {96, 22, yellow, "sixth upper tooth, yellow"},
      {86, 25, white, "fourth upper tooth"},
      {70, 35, white, "first lower tooth"},
      {80, 35, yellow, "third lower tooth, yellow"},
      {101, 35, yellow, "last lower tooth, yellow"},
      {86, 35, white, "fourth lower tooth"},
  };
  expectPixels(X, Y, checks);
  // The box is 81 columns by 21 rows, 1701 pixels, and all must be white, so a hole or a line
  // across the leg fails even where no single probe sits. The rows are written without Y, which
  // holds only while Y is 0.
  EXPECT_EQ(count(white, X + 90, 130, X + 170, 150), area(X + 90, 130, X + 170, 150))
      << "the right leg box";
  // This box starts at row 60, so it takes in the left side of the body as well as the leg: 81 by
  // 91, 7371 pixels without a seam between the two.
  EXPECT_EQ(count(white, X, 60, X + 80, 150), area(X, 60, X + 80, 150)) << "the left leg box";
}

TEST_F(BearPicture, SpaceBearHasACyanMiddleInsideItsBrownRing) {
  // The anchor is the top left corner of the whole picture, whose offsets run from 0 to 300 and
  // from 0 to 102. At (170, 10) it ends at column 470 and row 112, clear of every edge.
  const int X = 170, Y = 10;
  draw(7, X, Y);
  const PixelCheck checks[] = {
      {150, 60, cyan, "centre of the middle"},
      {70, 60, cyan, "middle's outline, left end"},
      {230, 60, cyan, "middle's outline, right end"},
      {150, 27, cyan, "middle's outline, top"},
      {150, 93, cyan, "middle's outline, bottom"},
      {69, 60, brown, "ring left of the middle"},
      {50, 60, brown, "ring, its left end"},
      {49, 60, kSky, "left of the ring"},
      {250, 60, brown, "ring, its right end"},
      {251, 60, kSky, "right of the ring"},
      {150, 94, brown, "ring below the middle"},
      {150, 102, brown, "ring, its bottom"},
      {150, 103, kSky, "below the ring"},
      {150, 26, brown, "ring between the head and the middle"},
      {100, 40, cyan, "arm inside the middle turns cyan"},
      {0, 40, brown, "left arm's end"},
      {300, 30, brown, "right arm's end"},
      {301, 40, kSky, "right of the right arm"},
      {80, 0, brown, "head, top left corner"},
      {220, 20, brown, "head, bottom right corner"},
      {79, 10, kSky, "left of the head"},
      {130, 10, black, "left eye"},
      {170, 10, black, "right eye"},
  };
  expectPixels(X, Y, checks);
  // A solid 81 by 31 block, 2511 pixels, around the centre. It would catch brown lines left over
  // from the ring or the arms, which the probes on the outline cannot see.
  EXPECT_EQ(count(cyan, X + 110, Y + 45, X + 190, Y + 75), area(X + 110, Y + 45, X + 190, Y + 75))
      << "the middle is filled through";
}

TEST_F(BearPicture, AFillStopsAtLandscapePixelsOfItsOwnColour) {
  // A brown trunk through kind 1's head: the head's fill starts right of it
  // and cannot cross it, so the head left of the trunk keeps the sky.
  const int X = 200, Y = 100;
  // The trunk is one pixel wide, at column 280, and runs the full height of the sky, leaving no
  // way round it within the view. It must be painted before the bear, since it can only stop a
  // fill that comes later.
  t.platform.fillBox(X + 80, 0, X + 80, 149, brown);
  draw(1, X, Y);
  // Both probes, at columns 275 and 285, lie on row 40 inside the head. Sky on one side and brown
  // on the other shows that the fill did run but ended at the trunk.
  EXPECT_EQ(t.pixel(X + 75, Y - 60), kSky) << "head left of the trunk";
  EXPECT_EQ(t.pixel(X + 85, Y - 60), brown) << "head right of the trunk";
}

TEST_F(BearPicture, InSpaceABlackBearsBodyFillChangesNothing) {
  // On the black of space the body's fill starts on its own colour and does
  // nothing, so a star inside the body shows through it.
  const int X = 320, Y = 90;
  // Removes the sky that SetUp painted, leaving the whole screen black.
  t.platform.clearScreen();
  // The star stands at (248, 90), the spot that the kind 2 picture test expects to be black on
  // plain sky. Its survival therefore shows that the fill did nothing, not that the star lies
  // outside the body.
  t.platform.plotPoint(X - 72, Y, white);
  draw(2, X, Y);
  EXPECT_EQ(t.pixel(X - 72, Y), white) << "star inside the body";
  // A grey bear's fill does cover it.
  t.platform.clearScreen();
  // The clearing wiped the first star too, so it is plotted again for the second bear.
  t.platform.plotPoint(X - 72, Y, white);
  draw(6, X, Y);
  // Dark grey differs from the black it starts on, so this fill does spread, and a white pixel is
  // no boundary to it.
  EXPECT_EQ(t.pixel(X - 72, Y), darkGrey) << "star under the grey body";
}

TEST_F(BearPicture, AnUnknownKindDrawsNothing) {
  // The kinds run from 1 to 7, so 0 and 8 are the nearest values outside and -1 stands for
  // negative ones. The sky is not repainted between them, as nothing should have been drawn; one
  // failure can thus repeat for the later kinds.
  for (int kind : {0, 8, -1}) {
    draw(kind, 320, 90);
    EXPECT_EQ(changedArea(t), Rect{}) << "kind " << kind;
  }
}

// The smallest and largest anchor x each roll can give: the picture covers
// exactly its span, clipped to the screen, and nothing else.
TEST_F(BearPicture, ExtremeAnchorsAreClippedAndTouchNothingOutsideTheBear) {
  // The span is relative to the anchor and unclipped, while edgeX and edgeY are absolute screen
  // positions. A new kind needs a row for its lowest and one for its highest anchor.
  struct Case {
    int kind, x, y;
    int left, top, right, bottom;  // the drawing's span, relative to the anchor
    int edgeX, edgeY, edgeColour;  // a pixel on the screen's edge or the span's
    const char* edgeWhy;
  } cases[] = {
      {1, 1, 100, 0, -70, 200, 30, 1, 60, brown, "left hand"},
      {1, 420, 100, 0, -70, 200, 30, 620, 70, brown, "right hand, inside the screen"},
      {2, 70, 90, -74, -35, 84, 55, 0, 145, black, "left limb on the screen's left column"},
      {2, 609, 90, -74, -35, 84, 55, 639, 145, black, "right limb on the right column"},
      {3, 70, 90, -74, -35, 84, 55, 0, 145, black, "left paw on the left column"},
      {3, 609, 90, -74, -35, 84, 55, 639, 145, black, "right paw on the right column"},
      {4, 20, 60, -24, -21, 24, 9, 0, 57, brown, "upper left paw on the left column"},
      {4, 594, 60, -24, -21, 24, 9, 618, 57, darkGrey, "upper right paw's rim"},
      {5, 100, 0, -80, 0, 250, 150, 20, 45, white, "left arm's end"},
      {5, 399, 0, -80, 0, 250, 150, 639, 45, white, "right arm on the right column"},
      {6, 70, 90, -74, -35, 84, 55, 0, 145, darkGrey, "left limb on the left column"},
      {6, 609, 90, -74, -35, 84, 55, 639, 145, darkGrey, "right limb on the right column"},
      {7, 1, 10, 0, 0, 300, 102, 1, 45, brown, "left arm's end"},
      {7, 350, 10, 0, 0, 300, 102, 639, 45, brown, "right arm on the right column"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " at x " << c.x);
    // Clearing comes first because painting the sky alone would leave the huge bear's legs on row
    // 150, and they would count as part of the next picture.
    t.platform.clearScreen();
    paintSky(t.platform);
    draw(c.kind, c.x, c.y);
    // Only the columns are clipped; the rows of these cases fit on the screen. Kind 2 at x 70
    // would start at -4 and is cut to 0, and kind 5 at x 399 would end at 649 and is cut to 639.
    const Rect expected{std::max(0, c.x + c.left), c.y + c.top, std::min(639, c.x + c.right),
                        c.y + c.bottom};
    // Equality works both ways: a drawing that wraps round to the opposite edge makes the area too
    // large, and one that drops a clipped part altogether makes it too small.
    EXPECT_EQ(changedArea(t), expected);
    EXPECT_EQ(t.pixel(c.edgeX, c.edgeY), c.edgeColour) << c.edgeWhy;
  }
}

// ---- placing a bear ----

struct Placement {
  int kind;
  // Pointers to members name the pair of state fields that holds this kind's anchor, so one loop
  // can serve all kinds.
  Int16 GameState::*anchorX;
  Int16 GameState::*anchorY;
  // Both ends of the x range are possible results; y is a fixed row for the kind.
  int lowestX, highestX, y;
};

// Kinds 1 and 6 share one pair of fields and kinds 2 and 3 another, yet 1 and 6 have different
// ranges. The range therefore belongs to the kind, not to the fields.
const Placement kPlacements[] = {
    {1, &GameState::bearAX, &GameState::bearAY, 1, 420, 100},
    {2, &GameState::bearBX, &GameState::bearBY, 70, 609, 90},
    {3, &GameState::bearBX, &GameState::bearBY, 70, 609, 90},
    {4, &GameState::bearCX, &GameState::bearCY, 20, 594, 60},
    {5, &GameState::bearDX, &GameState::bearDY, 100, 399, 0},
    {6, &GameState::bearAX, &GameState::bearAY, 70, 609, 90},
    {7, &GameState::bearEX, &GameState::bearEY, 1, 350, 10},
};

// The list serves both to park the anchors and to check that the unused ones stay put. An anchor
// field missing here would escape both.
Int16 GameState::*const kAnchorFields[] = {
    &GameState::bearAX, &GameState::bearAY, &GameState::bearBX, &GameState::bearBY,
    &GameState::bearCX, &GameState::bearCY, &GameState::bearDX, &GameState::bearDY,
    &GameState::bearEX, &GameState::bearEY,
};

// Every anchor parked at its own value off the screen, no bear in play.
void parkAnchors(GameState& s) {
  // The ten fields get -400 down to -409. Because no two are equal, a value copied from one anchor
  // to another would be noticed.
  int parked = -400;
  for (auto field : kAnchorFields) s.*field = parked--;
  s.bearKind = 0;
}

TEST(PlacingABear, AnchorStaysInItsRollsRangeCoversItAndLeavesTheOtherAnchorsAlone) {
  for (const Placement& p : kPlacements) {
    SCOPED_TRACE(::testing::Message() << "kind " << p.kind);
    TestGame t;
    int lowest = INT_MAX, highest = INT_MIN;
    for (int run = 0; run < 300; ++run) {
      // The clock counts microseconds, so this is 0.07 seconds. The roll follows the clock, and
      // without the step the runs could repeat one number and never approach the ends of the
      // range.
      t.platform.clock().advance(70000);  // more than one timer tick between bears
      parkAnchors(t.s);
      // Taken after the parking and before the bear, so any later difference is the work of
      // drawBear.
      GameState before = t.s;
      drawBear(t.game, p.kind);
      const int x = t.s.*p.anchorX;
      // ASSERT ends the test at the first bad roll; with EXPECT one wrong range could be reported
      // hundreds of times.
      ASSERT_GE(x, p.lowestX);
      ASSERT_LE(x, p.highestX);
      ASSERT_EQ(t.s.*p.anchorY, p.y);
      ASSERT_EQ(t.s.bearKind, p.kind);
      for (auto field : kAnchorFields) {
        // The kind's own pair is meant to change and was checked above; the other eight fields
        // must still hold their parked values.
        if (field == p.anchorX || field == p.anchorY) continue;
        ASSERT_EQ(t.s.*field, before.*field);
      }
      lowest = std::min(lowest, x);
      highest = std::max(highest, x);
    }
    // The rolls need only come within a twentieth of either end, as 300 of them need not hit the
    // ends themselves. For kind 1, 419 / 20 is 20, so the lowest must be at most 21 and the
    // highest at least 400.
    const int reach = (p.highestX - p.lowestX) / 20;
    EXPECT_LE(lowest, p.lowestX + reach);
    EXPECT_GE(highest, p.highestX - reach);
  }
}

// The anchor x is one roll of the kind's die taken as the bear comes out: a
// second platform at the same moment rolls the same number.
TEST(PlacingABear, AnchorIsTheKindsRollAndTheBearIsDrawnThere) {
  for (const Placement& p : kPlacements) {
    // Widely spaced moments, from the very start to over eleven hours, keep the match from resting
    // on one lucky roll.
    for (double seconds : {0.0, 1.5, 777.0, 40000.0}) {
      SCOPED_TRACE(::testing::Message() << "kind " << p.kind << ", " << seconds << " s later");
      // Two separate games are moved through the same steps. One places the bear by itself, the
      // other supplies the roll and the picture to compare with.
      TestGame placed, reference;
      placed.platform.clock().advance(seconds * 1e6);
      reference.platform.clock().advance(seconds * 1e6);
      paintSky(placed.platform);
      paintSky(reference.platform);
      // Both ends count, so kind 1 has 420 sides and kind 2 has 609 - 70 + 1 = 540.
      const int sides = p.highestX - p.lowestX + 1;
      // Rolled before the reference draws anything, at the moment when the placed game is about to
      // roll. Drawing first could move the clock and change the number.
      const int roll = reference.platform.rollDie(sides);
      drawBear(placed.game, p.kind);
      // The die starts at 1, hence the -1: for kind 2 a roll of 1 gives x 70 and a roll of 540
      // gives 609.
      EXPECT_EQ(placed.s.*p.anchorX, roll + p.lowestX - 1);
      // Uses the anchor that was stored, not the expected one, so the picture comparison tests
      // whether the bear stands where the state says it does.
      drawBearAt(reference.platform, p.kind, placed.s.*p.anchorX, placed.s.*p.anchorY);
      // Compares the whole screens as one truth value, which keeps a failure from printing two
      // complete sets of pixels.
      EXPECT_TRUE(placed.platform.screen().pixels() == reference.platform.screen().pixels());
    }
  }
}

TEST(PlacingABear, StoresTheAnchorBeforeDrawingAndSetsTheKindOnlyAfterTheLastPart) {
  for (const Placement& p : kPlacements) {
    SCOPED_TRACE(::testing::Message() << "kind " << p.kind);
    WatchingBackend backend;
    // Built by hand instead of through TestGame, because the test needs its own hold on the
    // backend to look at the state while the bear is still being drawn.
    ConsolePlatform platform{backend, testing::testFonts(), kPacing};
    Game game{platform};
    // Gives the state known values from before the bear: an anchor stored too late would be seen
    // as -400 or below, and the kind starts at 0.
    parkAnchors(game.state);
    struct Seen {
      int kind, anchorX, anchorY;
    };
    std::vector<Seen> seen;
    // Runs in the middle of drawBear and copies the three values at that moment. Checking them
    // only afterwards could not show the order in which they were written.
    backend.onTime = [&](const Framebuffer&) {
      seen.push_back({game.state.bearKind, game.state.*p.anchorX, game.state.*p.anchorY});
    };
    drawBear(game, p.kind);
    // The hook refers to seen and game, which are destroyed before the backend, so it is removed
    // once the drawing is over.
    backend.onTime = nullptr;
    // Without a single sample the loop below would pass without having checked anything.
    ASSERT_FALSE(seen.empty());
    for (const Seen& s : seen) {
      // A kind already set here would mean that the bear came into play while still half drawn.
      EXPECT_EQ(s.kind, 0);
      // Being equal to the final anchor at the first sample as well as the last shows that x was
      // stored before the drawing and not adjusted during it.
      EXPECT_EQ(s.anchorX, game.state.*p.anchorX);
      EXPECT_EQ(s.anchorY, p.y);
    }
    // Completes the order: 0 in the samples taken during the drawing, and the real kind once
    // drawBear has returned.
    EXPECT_EQ(game.state.bearKind, p.kind);
  }
}

}  // namespace
}  // namespace grendara
