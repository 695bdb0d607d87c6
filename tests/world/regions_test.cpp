// The map's regions and landmarks at their inclusive bounds, and the landscape
// each cell gets painted with.
#include "world/regions.h"

#include <gtest/gtest.h>

#include "support/pixel_count.h"
#include "support/test_platform.h"
#include "world/scene.h"

namespace grendara {
namespace {

using testing::countColour;
using testing::countOther;
using testing::TestGame;

// Checks the map in two ways: by asking the region and landmark functions about chosen cells, and
// by painting a scene and judging from its pixels which landscape came out. kCells feeds both, so
// one row states a cell's regions and the look that must go with them. lookOfView turns the
// painted view into a Look, and name turns that into text for the failure message. The scene tests
// build a new TestGame for each cell, because pixels left from the cell before could mislead the
// counts.
enum class Look { plain, forest, woods, snowfield, space, unknown };

// With no default case, a compiler can warn when a new Look has no name here. The value unknown
// leaves the switch and shares the final return.
const char* name(Look look) {
  switch (look) {
    case Look::plain:
      return "plain";
    case Look::forest:
      return "forest";
    case Look::woods:
      return "woods";
    case Look::snowfield:
      return "snowfield";
    case Look::space:
      return "space";
    case Look::unknown:
      break;
  }
  return "unknown";
}

// Tells the five landscapes apart by what only each of them leaves in the view.
Look lookOfView(const TestGame& t) {
  // Has to come before the woods check, since stars on black leave no sky on row 120 either. It
  // recognises space only if the view was black before the painting.
  if (countOther(t, {0, 15}, 0, 0, 639, 149) == 0 && countColour(t, 15, 0, 0, 639, 149) > 0)
    return Look::space;
  // White ground from y 130 down is the snow.
  if (countColour(t, 15, 0, 140, 639, 140) == 640) return Look::snowfield;
  // The woods' ground band starts at y 120; elsewhere sky still shows there.
  if (countColour(t, 9, 0, 120, 639, 120) == 0) return Look::woods;
  // The woods have green crowns too, so green means forest only once the woods are ruled out
  // above.
  if (countColour(t, 2, 0, 0, 639, 149) > 0) return Look::forest;
  // The plain has to match to the pixel: 130 full rows of sky over 20 full rows of grey.
  if (countColour(t, 9, 0, 0, 639, 129) == 640 * 130 &&
      countColour(t, 8, 0, 130, 639, 149) == 640 * 20)
    return Look::plain;
  return Look::unknown;
}

// The four flags are the answers inRegion must give, and two can be true at once: (30, 10) lies in
// both forests and still has the one look, forest.
struct CellCase {
  int column, row;
  bool north, east, inWoods, inSnow;
  Look look;
};

// Inclusive corners, the cells just outside them, and the cells off the map's edge.
constexpr CellCase kCells[] = {
    {20, 2, true, false, false, false, Look::forest},
    {75, 18, true, true, false, false, Look::forest},
    {20, 18, true, false, false, false, Look::forest},
    {30, 19, false, true, false, false, Look::forest},
    {90, 25, false, true, false, false, Look::forest},
    {90, 10, false, true, false, false, Look::forest},
    {30, 10, true, true, false, false, Look::forest},
    {10, 35, false, false, true, false, Look::woods},
    {45, 45, false, false, true, false, Look::woods},
    {65, 30, false, false, false, true, Look::snowfield},
    {90, 45, false, false, false, true, Look::snowfield},
    {19, 2, false, false, false, false, Look::plain},
    {20, 1, false, false, false, false, Look::plain},
    {29, 19, false, false, false, false, Look::plain},
    {76, 9, false, false, false, false, Look::plain},
    {91, 25, false, false, false, false, Look::plain},
    {90, 26, false, false, false, false, Look::plain},
    {9, 35, false, false, false, false, Look::plain},
    {46, 45, false, false, false, false, Look::plain},
    {10, 46, false, false, false, false, Look::plain},
    {64, 30, false, false, false, false, Look::plain},
    {91, 45, false, false, false, false, Look::plain},
    {45, 27, false, false, false, false, Look::plain},
    {0, 20, false, false, false, false, Look::plain},
    {101, 20, false, false, false, false, Look::plain},
    {50, 0, false, false, false, false, Look::plain},
    {50, 50, false, false, false, false, Look::plain},
};

TEST(MapRegions, BoundsAreInclusiveAndEveryOtherCellIsPlain) {
  for (const CellCase& c : kCells) {
    SCOPED_TRACE(::testing::Message() << "cell (" << c.column << ", " << c.row << ")");
    EXPECT_EQ(inRegion(northForest, c.column, c.row), c.north);
    EXPECT_EQ(inRegion(eastForest, c.column, c.row), c.east);
    EXPECT_EQ(inRegion(woods, c.column, c.row), c.inWoods);
    EXPECT_EQ(inRegion(snowfield, c.column, c.row), c.inSnow);
    EXPECT_EQ(isForestCell(c.column, c.row), c.north || c.east);
    // Cells beyond the map's edge count as plain too: (101, 20) and (50, 0) are expected to answer
    // and to paint like any cell outside the regions.
    EXPECT_EQ(isPlainCell(c.column, c.row), c.look == Look::plain);
  }
}

TEST(SceneChoice, EachCellPaintsTheLandscapeOfItsRegion) {
  for (const CellCase& c : kCells) {
    TestGame t;
    t.s.mapX = c.column;
    t.s.mapY = c.row;
    paintScene(t.game);
    // Compared as text so that a failure prints the two landscape names instead of enum values.
    EXPECT_STREQ(name(lookOfView(t)), name(c.look)) << "cell (" << c.column << ", " << c.row << ")";
  }
}

TEST(SceneChoice, InSpaceEveryCellShowsStarsOverWhatWasThere) {
  // A landmark, a forest, the woods and the plain: space wins over all of them.
  const Cell cells[] = {{50, 17}, {42, 27}, {60, 20}, {30, 40}, {45, 27}};
  for (const Cell& cell : cells) {
    TestGame t;
    t.s.inSpace = 1;
    t.s.mapX = cell.column;
    t.s.mapY = cell.row;
    t.platform.fillBox(0, 0, 99, 9, 12);  // left over from before: space does not clear it
    paintScene(t.game);
    // The box holds 100 x 10 = 1000 pixels and a painting has at most 100 stars, so 900 must
    // survive even if every star falls inside it.
    const int kept = countColour(t, 12, 0, 0, 99, 9);
    EXPECT_GE(kept, 1000 - 100) << "cell (" << cell.column << ", " << cell.row << ")";
    EXPECT_EQ(countOther(t, {0, 12, 15}, 0, 0, 639, 199), 0);
    // Reaches one row below the view, because a star can be rolled at y 150.
    EXPECT_GT(countColour(t, 15, 0, 0, 639, 150), 0);
  }
}

// The pointer refers to the landmark object itself, since the test tells landmarks apart by
// address. One landmark may have several cells, as the lodge does, and so appear in several rows.
struct LandmarkCase {
  const char* what;
  const Landmark* landmark;
  Cell cell;
  bool north, east, inWoods, inSnow;
};

// Each landmark cell with the region it lies in (the facilities rely on these).
const LandmarkCase kLandmarkCells[] = {
    {"mission control", &missionControl, {42, 27}, false, false, false, false},
    {"shooting range", &shootingRange, {48, 30}, false, false, false, false},
    {"forest gun store", &gunStore, {80, 18}, false, true, false, false},
    {"plain gun store", &gunStore, {48, 27}, false, false, false, false},
    {"forest lodge", &lodge, {50, 17}, true, true, false, false},
    {"woods lodge", &lodge, {30, 40}, false, false, true, false},
    {"snowfield lodge", &lodge, {70, 40}, false, false, false, true},
};

TEST(MapLandmarks, EachCellBelongsToOneLandmarkInItsRegion) {
  const Landmark* all[] = {&missionControl, &shootingRange, &gunStore, &lodge};
  for (const LandmarkCase& c : kLandmarkCells) {
    SCOPED_TRACE(c.what);
    const int column = c.cell.column, row = c.cell.row;
    for (const Landmark* landmark : all) {
      // Just one of the four pointers equals c.landmark, so each cell needs one yes and three
      // noes.
      EXPECT_EQ(isLandmark(*landmark, column, row), landmark == c.landmark);
    }
    EXPECT_EQ(inRegion(northForest, column, row), c.north);
    EXPECT_EQ(inRegion(eastForest, column, row), c.east);
    EXPECT_EQ(inRegion(woods, column, row), c.inWoods);
    EXPECT_EQ(inRegion(snowfield, column, row), c.inSnow);
    // The neighbours are ordinary cells.
    for (const Cell& next : {Cell{column + 1, row}, Cell{column - 1, row}, Cell{column, row + 1},
                             Cell{column, row - 1}}) {
      // Asks all four landmarks about each neighbour, so two landmark cells side by side would
      // fail, even of the same landmark. Diagonal neighbours are not checked.
      for (const Landmark* landmark : all) {
        EXPECT_FALSE(isLandmark(*landmark, next.column, next.row))
            << "(" << next.column << ", " << next.row << ")";
      }
    }
  }
}

TEST(MapLandmarks, TheStartCellIsPlainAndNoLandmark) {
  for (const Landmark* landmark : {&missionControl, &shootingRange, &gunStore, &lodge}) {
    EXPECT_FALSE(isLandmark(*landmark, 45, 27));
  }
  EXPECT_TRUE(isPlainCell(45, 27));
}

}  // namespace
}  // namespace grendara
