// The minimap under the view: its frame lines, region boxes, landmark points
// and the player's marker, each at its pixel.
#include <gtest/gtest.h>

#include "support/pixel_count.h"
#include "support/test_platform.h"
#include "world/scene.h"

namespace grendara {
namespace {

using testing::countColour;
using testing::TestGame;

// Checks single pixels and colour counts after drawMinimap has drawn on a screen the test
// controls. SetUp fixes the foreground and the map position before each test, and a test may then
// change either one, prefill the screen or clear it before it draws. A map cell is one pixel: its
// column is x and its row plus 150 is y, so the start cell (45, 27) is looked for at (45, 177).
struct Minimap : ::testing::Test {
  TestGame t;
  GameState& s = t.s;
  void SetUp() override {
    t.platform.setColors(15);  // the foreground in play
    s.mapX = 45;               // the start cell
    s.mapY = 27;
  }
};

TEST_F(Minimap, RegionsAndLandmarksStandOnTheirCells) {
  drawMinimap(t.game);
  struct Case {
    const char* what;
    int x, y, colour;
  } cases[] = {
      {"east forest, south-east corner", 90, 175, 2},
      {"east forest, east of the north forest", 76, 160, 2},
      {"east forest, south of the north forest", 30, 169, 2},
      {"north forest, north-west corner", 20, 152, 6},
      {"north forest drawn over the east forest", 30, 160, 6},
      {"overlap's south-east corner", 75, 168, 6},
      {"woods, north-west corner", 10, 185, 10},
      {"woods, south-east corner", 45, 195, 10},
      {"snowfield, north-west corner", 65, 180, 15},
      {"snowfield, south-east corner", 90, 195, 15},
      {"gun store inside the east forest", 80, 168, 14},
      {"gun store on the plain", 48, 177, 14},
      {"woods lodge", 30, 190, 5},
      {"snowfield lodge", 70, 190, 5},
      {"forest lodge", 50, 167, 5},
      {"shooting range", 48, 180, 13},
      {"mission control", 42, 177, 15},
      {"the start cell's marker", 45, 177, 4},
      // Plain cells keep what the screen held: black after a clearing.
      {"plain west of the north forest", 19, 152, 0},
      {"plain north of the east forest", 80, 159, 0},
      {"plain east of the forests", 91, 170, 0},
      {"plain east of the woods", 46, 190, 0},
      {"plain west of the snowfield", 64, 185, 0},
      {"plain south of everything", 50, 199, 0},
      {"plain in the north-west corner", 1, 151, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(t.pixel(c.x, c.y), c.colour) << c.what << " at (" << c.x << ", " << c.y << ")";
  }
}

TEST_F(Minimap, SeparatorAndRightEdgeTakeTheCurrentForeground) {
  // Replaces the 15 from SetUp, so a line with a fixed colour would fail. The gun store points are
  // 14 as well, but none lies on the rows and columns counted below.
  t.platform.setColors(14);
  drawMinimap(t.game);
  // This count and the next both include (100, 150), where the two lines meet.
  EXPECT_EQ(countColour(t, 14, 0, 150, 639, 150), 640);
  EXPECT_EQ(countColour(t, 14, 100, 150, 100, 199), 50);
  // No left, top or bottom frame line.
  EXPECT_EQ(countColour(t, 14, 0, 151, 0, 199), 0);
  EXPECT_EQ(countColour(t, 14, 1, 199, 99, 199), 0);
}

TEST_F(Minimap, DrawsNothingInTheViewOrRightOfItsEdge) {
  t.platform.fillBox(0, 0, 639, 149, 9);
  // Row 150 is in neither box because the separator crosses it.
  t.platform.fillBox(101, 151, 639, 199, 1);
  drawMinimap(t.game);
  EXPECT_EQ(countColour(t, 9, 0, 0, 639, 149), 640 * 150);
  // Columns 101 to 639 are 539 and rows 151 to 199 are 49, so a single overdrawn pixel fails the
  // test.
  EXPECT_EQ(countColour(t, 1, 101, 151, 639, 199), 539 * 49);
}

TEST_F(Minimap, MarkerIsRedAtTheCellUnlessALandmarkPointCoversIt) {
  struct Case {
    const char* what;
    // Map cells here, not the screen pixels of the first test; 150 is added to the row when the
    // pixel is read.
    int column, row, colour;
  } cases[] = {
      {"on the plain", 45, 27, 4},
      {"inside the east forest", 60, 22, 4},
      {"inside the overlap", 40, 12, 4},
      {"on the snowfield", 80, 40, 4},
      {"on the right edge line", 100, 10, 4},
      {"on the bottom screen row", 10, 49, 4},
      {"on the forest lodge", 50, 17, 5},
      {"on the forest gun store", 80, 18, 14},
      {"on mission control", 42, 27, 15},
      {"on the shooting range", 48, 30, 13},
  };
  for (const Case& c : cases) {
    // Without this the marker of the case before could still stand and be counted as a second red
    // pixel.
    t.platform.clearScreen();
    s.mapX = c.column;
    s.mapY = c.row;
    drawMinimap(t.game);
    EXPECT_EQ(t.pixel(c.column, c.row + 150), c.colour) << c.what;
    // Exactly one red pixel, or none under a landmark.
    EXPECT_EQ(countColour(t, 4, 0, 150, 639, 199), c.colour == 4 ? 1 : 0) << c.what;
  }
}

}  // namespace
}  // namespace grendara
