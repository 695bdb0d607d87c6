// The landscape painters and the figures they scatter. Every roll is its own
// rollDie, taken in a fixed order, so each painting lands differently.
#include "world/painters.h"

namespace grendara {
namespace {

constexpr int kSky = 9;
constexpr int kDarkGrey = 8;
constexpr int kGreen = 2;
constexpr int kBrown = 6;
constexpr int kWhite = 15;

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
  platform.fillBox(x - 5, 150 - a, x + 5, 50, kBrown);
  // Lines two rows apart: what lies behind shows through the stripes.
  for (int k = 1; k <= 38; ++k) {
    const int y = 43 - a - r + 2 * k;
    platform.drawLine(x - (2 * k - 1), y, x + (2 * k - 1), y, kGreen);
  }
}

void drawWoodsTree(Platform& platform, int p, int q, int e, int x) {
  platform.fillBox(x - 5, 150 - q, x + 5, 50, kBrown);
  crownCap(platform, x, 81 - p, kDarkGrey);
  // One cap per pixel row fills the crown solid.
  for (int cy = 82 - p; cy <= 90 + e; ++cy) crownCap(platform, x, cy, kGreen);
  platform.fillBox(x - 34, 51 - p, x - 33, 59 + e, kDarkGrey);
  platform.fillBox(x + 42, 53 - p, x + 43, 62 + e, kDarkGrey);
  crownCap(platform, x, 91 + e, kDarkGrey);
}

void drawSnowMound(Platform& platform, int x, int n) {
  // Nested outlines, largest first, make a solid hump; its lower half sinks into the snow.
  for (int radius = n; radius >= 1; --radius) platform.drawEllipse(x, 131, radius, kWhite);
}

void paintPlain(Platform& p) {
  skyAndGround(p, 130, kDarkGrey);
}

void paintForest(Platform& p) {
  skyAndGround(p, 130, kDarkGrey);
  for (int tree = 0; tree < 30; ++tree) {
    const int a = p.rollDie(25);
    const int x = p.rollDie(640);
    const int r = p.rollDie(5);
    drawForestTree(p, a, x, r);
  }
}

void paintWoods(Platform& p) {
  skyAndGround(p, 120, kDarkGrey);
  for (int tree = 0; tree < 30; ++tree) {
    const int lift = p.rollDie(5);
    const int q = p.rollDie(25);
    const int e = p.rollDie(5);
    const int x = p.rollDie(640);
    drawWoodsTree(p, lift, q, e, x);
  }
}

void paintSnowfield(Platform& p) {
  skyAndGround(p, 130, kWhite);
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
    p.plotPoint(x, y, kWhite);
  }
}

}  // namespace grendara
