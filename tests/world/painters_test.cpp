// The landscape painters: their sky and ground, each figure at fixed rolls,
// and the paintings as a whole with the platform's own rolls.
#include "world/painters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/pixel_count.h"
#include "support/test_platform.h"

namespace grendara {
namespace {

using testing::countColour;
using testing::countOther;
using testing::TestGame;

constexpr int kBlack = 0, kGreen = 2, kBrown = 6, kDarkGrey = 8, kSky = 9, kWhite = 15;

// The figure tests draw on the black screen a fresh TestGame starts with.
struct Figure : ::testing::Test {
  TestGame t;
  int count(int colour, int x1, int y1, int x2, int y2) const {
    return countColour(t, colour, x1, y1, x2, y2);
  }
  int row(int colour, int y) const { return count(colour, 0, y, 639, y); }
};

using ForestTree = Figure;

TEST_F(ForestTree, ApexBaseAndFootFollowTheRolls) {
  struct Case {
    int a, r, apex, base, foot;
  } cases[] = {{25, 5, 15, 89, 125}, {1, 1, 43, 117, 149}, {10, 3, 32, 106, 140}};
  for (const Case& c : cases) {
    t.platform.clearScreen();
    SCOPED_TRACE(::testing::Message() << "a " << c.a << ", r " << c.r);
    drawForestTree(t.platform, c.a, 320, c.r);
    // Apex: 3 pixels centred on the trunk; nothing green above it.
    EXPECT_EQ(count(kGreen, 319, c.apex, 321, c.apex), 3);
    EXPECT_EQ(row(kGreen, c.apex), 3);
    EXPECT_EQ(count(kGreen, 0, 0, 639, c.apex - 1), 0);
    // Base: 151 pixels, x 245-395, the last green row.
    EXPECT_EQ(count(kGreen, 245, c.base, 395, c.base), 151);
    EXPECT_EQ(row(kGreen, c.base), 151);
    EXPECT_EQ(count(kGreen, 0, c.base + 1, 639, 199), 0);
    // The trunk, 11 wide, ends at its foot.
    EXPECT_EQ(count(kBrown, 315, c.foot, 325, c.foot), 11);
    EXPECT_EQ(row(kBrown, c.foot + 1), 0);
  }
}

TEST_F(ForestTree, CrownIsStripedAndTheTrunkShowsBetweenItsLines) {
  drawForestTree(t.platform, 25, 320, 5);  // crown lines on the odd rows 15-89
  // Every second row between apex and base is left alone: beside the trunk it stays
  // as it was (black here, the sky in a painting).
  for (int y = 16; y <= 88; y += 2) EXPECT_EQ(row(kGreen, y), 0) << "row " << y;
  EXPECT_EQ(t.pixel(310, 51), kGreen);  // a crown line, 37 to each side at y 51
  EXPECT_EQ(t.pixel(310, 52), kBlack);
  // The trunk reaches up to y 50: above it the gap rows are empty, from it down
  // the gaps show brown, and the crown lines lie over it.
  EXPECT_EQ(t.pixel(320, 48), kBlack);
  EXPECT_EQ(t.pixel(320, 50), kBrown);
  EXPECT_EQ(t.pixel(320, 52), kBrown);
  EXPECT_EQ(t.pixel(320, 51), kGreen);
  EXPECT_EQ(t.pixel(320, 49), kGreen);
  // Below the crown the trunk alone.
  EXPECT_EQ(count(kBrown, 315, 90, 325, 125), 11 * 36);
}

TEST_F(ForestTree, TreesAtTheScreenEdgesAreClipped) {
  struct Case {
    int x;
    int baseFrom, baseTo;    // the base row's green on screen
    int trunkFrom, trunkTo;  // trunk columns on screen, below the crown
    int apexPixels;
  } cases[] = {
      // The right half and one column of the left half.
      {1, 0, 76, 0, 6, 3},
      // Only the left half, and 5 columns of trunk.
      {640, 565, 639, 635, 639, 1},
  };
  for (const Case& c : cases) {
    t.platform.clearScreen();
    SCOPED_TRACE(::testing::Message() << "x " << c.x);
    drawForestTree(t.platform, 25, c.x, 5);
    EXPECT_EQ(row(kGreen, 89), c.baseTo - c.baseFrom + 1);
    EXPECT_EQ(count(kGreen, c.baseFrom, 89, c.baseTo, 89), c.baseTo - c.baseFrom + 1);
    EXPECT_EQ(row(kGreen, 15), c.apexPixels);
    EXPECT_EQ(row(kBrown, 100), c.trunkTo - c.trunkFrom + 1);
    EXPECT_EQ(count(kBrown, c.trunkFrom, 100, c.trunkTo, 100), c.trunkTo - c.trunkFrom + 1);
  }
}

using WoodsTree = Figure;

TEST_F(WoodsTree, CrownIsASolidGreenDomeBetweenTwoGreyCaps) {
  struct Case {
    int p, e, arcs;
  } cases[] = {{1, 1, 11}, {5, 5, 19}, {2, 4, 15}};
  for (const Case& c : cases) {
    t.platform.clearScreen();
    SCOPED_TRACE(::testing::Message() << "p " << c.p << ", e " << c.e);
    const int x = 320;
    drawWoodsTree(t.platform, c.p, 25, c.e, x);
    // On the trunk's line: the upper cap's top at 48 - p, one green row per arc
    // (centres 82 - p to 90 + e, each 33 rows below its top), then the lower cap.
    EXPECT_EQ(t.pixel(x, 47 - c.p), kBlack);
    EXPECT_EQ(t.pixel(x, 48 - c.p), kDarkGrey);
    EXPECT_EQ(count(kGreen, x, 49 - c.p, x, 57 + c.e), c.arcs);
    EXPECT_EQ(t.pixel(x, 58 + c.e), kDarkGrey);
    EXPECT_EQ(t.pixel(x, 59 + c.e), kBrown);
    // Across the crown every column reads grey, one green pixel per arc, grey: no
    // sky gets through anywhere.
    for (int column = x - 32; column <= x + 41; ++column) {
      int y = 0;
      while (y < 150 && t.pixel(column, y) == kBlack) ++y;
      ASSERT_EQ(t.pixel(column, y), kDarkGrey) << "column " << column;
      EXPECT_EQ(count(kGreen, column, y + 1, column, y + c.arcs), c.arcs) << "column " << column;
      EXPECT_EQ(t.pixel(column, y + c.arcs + 1), kDarkGrey) << "column " << column;
    }
    // The side strips, 2 columns each: the left one stands alone in its outer
    // column, the right one runs from the upper cap's end down onto the lower one's.
    EXPECT_EQ(count(kDarkGrey, x - 34, 51 - c.p, x - 33, 59 + c.e), 2 * (9 + c.p + c.e));
    EXPECT_EQ(count(kDarkGrey, x - 34, 0, x - 34, 149), 9 + c.p + c.e);
    EXPECT_EQ(count(kDarkGrey, x + 42, 53 - c.p, x + 43, 62 + c.e), 2 * (10 + c.p + c.e));
    EXPECT_EQ(count(kDarkGrey, x + 43, 53 - c.p, x + 43, 63 + c.e), 11 + c.p + c.e);
    EXPECT_EQ(count(kDarkGrey, x + 43, 0, x + 43, 149), 11 + c.p + c.e);
    // Nothing beyond the strips: the arcs end between 1 and 2 radians.
    EXPECT_EQ(countOther(t, {kBlack}, 0, 0, x - 35, 199), 0);
    EXPECT_EQ(countOther(t, {kBlack}, x + 44, 0, 639, 199), 0);
  }
}

TEST_F(WoodsTree, TrunkFootStandsOnTheGroundBand) {
  for (int q : {1, 25}) {
    t.platform.clearScreen();
    drawWoodsTree(t.platform, 3, q, 3, 320);
    EXPECT_EQ(count(kBrown, 315, 150 - q, 325, 150 - q), 11) << "q " << q;
    EXPECT_EQ(row(kBrown, 151 - q), 0) << "q " << q;
  }
}

using SnowMound = Figure;

TEST_F(SnowMound, WidthAndHeightFollowTheRadius) {
  struct Case {
    int n, top;  // n x 5/12 rows above y 131, rounded
  } cases[] = {{24, 121}, {5, 129}, {12, 126}};
  for (const Case& c : cases) {
    t.platform.clearScreen();
    SCOPED_TRACE(::testing::Message() << "n " << c.n);
    drawSnowMound(t.platform, 320, c.n);
    EXPECT_EQ(t.pixel(320, c.top), kWhite);
    EXPECT_EQ(count(kWhite, 0, 0, 639, c.top - 1), 0);
    // Spans x - n to x + n on its middle row.
    EXPECT_EQ(count(kWhite, 320 - c.n, 131, 320 + c.n, 131), 2 * c.n + 1);
    EXPECT_EQ(row(kWhite, 131), 2 * c.n + 1);
    // The lower half is there too, hidden in a painting by the white ground.
    EXPECT_EQ(t.pixel(320, 262 - c.top), kWhite);
    EXPECT_EQ(count(kWhite, 0, 263 - c.top, 639, 199), 0);
  }
}

// ---- whole paintings, with the platform's rolls ----

struct Painting : ::testing::Test {
  TestGame t;
  int count(int colour, int x1, int y1, int x2, int y2) const {
    return countColour(t, colour, x1, y1, x2, y2);
  }
  int others(std::initializer_list<int> allowed, int x1, int y1, int x2, int y2) const {
    return countOther(t, allowed, x1, y1, x2, y2);
  }
};

TEST_F(Painting, PlainIsExactlyTwoUniformBands) {
  t.platform.fillBox(0, 0, 639, 149, 12);  // whatever was there is covered
  paintPlain(t.platform);
  EXPECT_EQ(count(kSky, 0, 0, 639, 129), 640 * 130);
  EXPECT_EQ(count(kDarkGrey, 0, 130, 639, 149), 640 * 20);
}

TEST_F(Painting, ForestTreesStandBetweenTheirRolledLimits) {
  paintForest(t.platform);
  EXPECT_EQ(others({kSky, kDarkGrey, kGreen, kBrown}, 0, 0, 639, 149), 0);
  EXPECT_EQ(count(kSky, 0, 0, 639, 14), 640 * 15);  // no apex above y 15
  EXPECT_GT(count(kGreen, 0, 15, 639, 117), 0);
  EXPECT_EQ(count(kGreen, 0, 118, 639, 149), 0);  // no crown base below y 117
  EXPECT_EQ(count(kBrown, 0, 0, 639, 49), 0);     // trunks start at y 50
  EXPECT_EQ(others({kDarkGrey, kBrown}, 0, 130, 639, 149), 0);
  EXPECT_GT(count(kDarkGrey, 0, 130, 639, 149), 0);
}

TEST_F(Painting, WoodsGroundBandCoversTheLastTenRowsOfSky) {
  paintWoods(t.platform);
  EXPECT_EQ(others({kSky, kDarkGrey, kGreen, kBrown}, 0, 0, 639, 149), 0);
  EXPECT_EQ(others({kDarkGrey, kBrown}, 0, 120, 639, 149), 0);
  EXPECT_EQ(count(kSky, 0, 0, 639, 41), 640 * 42);  // crown tops at y 43 or lower
  EXPECT_GT(count(kGreen, 0, 43, 639, 119), 0);
}

TEST_F(Painting, SnowfieldIsWhiteGroundWithMoundsNoHigherThanTenRows) {
  paintSnowfield(t.platform);
  EXPECT_EQ(others({kSky, kWhite}, 0, 0, 639, 149), 0);
  EXPECT_EQ(count(kWhite, 0, 130, 639, 149), 640 * 20);
  EXPECT_EQ(count(kSky, 0, 0, 639, 120), 640 * 121);
  EXPECT_GT(count(kWhite, 0, 121, 639, 129), 0);
}

TEST_F(Painting, SpaceDrawsAHundredStarsOverWhatWasThere) {
  // A star rolled at x 640 lands off the screen and two stars may share a pixel,
  // so a painting shows at most 100; of several, one shows all of them.
  int most = 0;
  for (int painting = 0; painting < 5; ++painting) {
    // Mission Control does not clear first: its text and drawings stay between the stars.
    t.platform.fillBox(0, 0, 639, 199, 12);
    paintSpace(t.platform);
    const int stars = count(kWhite, 0, 0, 639, 199);
    EXPECT_LE(stars, 100);
    EXPECT_GE(stars, 95);
    most = std::max(most, stars);
    EXPECT_EQ(count(12, 0, 0, 639, 199), 640 * 200 - stars);
    // Rolls start at 1 and end at y 150, where the separator goes over them.
    EXPECT_EQ(count(kWhite, 0, 0, 0, 199) + count(kWhite, 0, 0, 639, 0), 0);
    EXPECT_EQ(count(kWhite, 0, 151, 639, 199), 0);
  }
  EXPECT_EQ(most, 100);
}

TEST_F(Painting, EveryLandscapeDrawsOnlyTheView) {
  for (auto* painter : {paintPlain, paintForest, paintWoods, paintSnowfield, paintSpace}) {
    t.platform.clearScreen();
    t.platform.fillBox(0, 151, 639, 199, 12);  // the minimap and status area
    painter(t.platform);
    EXPECT_EQ(count(12, 0, 151, 639, 199), 640 * 49);
  }
}

TEST_F(Painting, EachRepaintOfACellLooksDifferent) {
  for (auto* painter : {paintForest, paintWoods, paintSnowfield, paintSpace}) {
    t.platform.clearScreen();
    painter(t.platform);
    const std::vector<std::uint8_t> first = t.platform.screen().pixels();
    t.platform.spendTime(3e6);
    t.platform.clearScreen();
    painter(t.platform);
    EXPECT_NE(t.platform.screen().pixels(), first);
  }
}

}  // namespace
}  // namespace grendara
