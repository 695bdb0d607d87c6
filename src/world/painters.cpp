// The landscape painters and the figures they scatter. Every roll is its own
// rollDie, taken in a fixed order, so each painting lands differently.
#include "world/painters.h"

#include "platform/colours.h"

namespace grendara {
namespace {

using namespace colour;
constexpr int kSky = lightBlue;

// Both boxes run to x 640, one past the screen; the drawing clips them.
void skyAndGround(Platform& p, int groundTop, int groundColour) {
  p.fillBox(0, 0, 640, 129, kSky);
  p.fillBox(0, groundTop, 640, 149, groundColour);
}

// The woods' crowns are stacks of this one arc: the upper cap of an ellipse
// 160 pixels wide, between 1 and 2 radians.
void crownCap(Platform& platform, int x, int centreY, int colour) {
  platform.drawEllipse(x, centreY, 80, colour, 1.0, 2.0);
}

}  // namespace

void drawForestTree(Platform& platform, int a, int x, int r) {
  platform.fillBox(x - 5, 150 - a, x + 5, 50, brown);
  // Lines two rows apart: what lies behind shows through the stripes.
  for (int k = 1; k <= 38; ++k) {
    const int y = 43 - a - r + 2 * k;
    platform.drawLine(x - (2 * k - 1), y, x + (2 * k - 1), y, green);
  }
}

void drawWoodsTree(Platform& platform, int p, int q, int e, int x) {
  platform.fillBox(x - 5, 150 - q, x + 5, 50, brown);
  crownCap(platform, x, 81 - p, darkGrey);
  // One cap per pixel row fills the crown solid.
  for (int cy = 82 - p; cy <= 90 + e; ++cy) crownCap(platform, x, cy, green);
  platform.fillBox(x - 34, 51 - p, x - 33, 59 + e, darkGrey);
  platform.fillBox(x + 42, 53 - p, x + 43, 62 + e, darkGrey);
  crownCap(platform, x, 91 + e, darkGrey);
}

void drawSnowMound(Platform& platform, int x, int n) {
  // Nested outlines, largest first, make a solid hump; its lower half sinks into the snow.
  for (int radius = n; radius >= 1; --radius) platform.drawEllipse(x, 131, radius, white);
}

void paintPlain(Platform& p) {
  skyAndGround(p, 130, darkGrey);
}

void paintForest(Platform& p) {
  skyAndGround(p, 130, darkGrey);
  for (int tree = 0; tree < 30; ++tree) {
    const int a = p.rollDie(25);
    const int x = p.rollDie(640);
    const int r = p.rollDie(5);
    drawForestTree(p, a, x, r);
  }
}

void paintWoods(Platform& p) {
  skyAndGround(p, 120, darkGrey);
  for (int tree = 0; tree < 30; ++tree) {
    const int lift = p.rollDie(5);
    const int q = p.rollDie(25);
    const int e = p.rollDie(5);
    const int x = p.rollDie(640);
    drawWoodsTree(p, lift, q, e, x);
  }
}

void paintSnowfield(Platform& p) {
  skyAndGround(p, 130, white);
  for (int mound = 0; mound < 50; ++mound) {
    const int x = p.rollDie(640);
    const int n = p.rollDie(20) + 4;
    drawSnowMound(p, x, n);
  }
}

void paintSpace(Platform& p) {
  for (int star = 0; star < 100; ++star) {
    const int x = p.rollDie(640);
    const int y = p.rollDie(150);
    // The pause lets the stars come out one by one.
    p.countingLoop(500);
    p.plotPoint(x, y, white);
  }
}

}  // namespace grendara
