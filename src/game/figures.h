// The one vocabulary of the game's drawn pictures (the bears, the gun store,
// the lodge, the preview's hero): a picture is a list of steps, each a figure
// in a colour, every point relative to the origin the list is drawn at. Later
// steps cover earlier ones. Every fill runs up to pixels of its own colour.
#pragma once

#include <span>
#include <variant>

#include "platform/platform.h"

namespace grendara::figures {

struct Point {
  int x, y;
};

// A filled rectangle between two opposite corners, both included.
struct Box {
  Point corner1, corner2;
};
// A straight line between its two ends.
struct Line {
  Point from, to;
};
// The outline of an ellipse; the radius is along x.
struct Ring {
  Point centre;
  double radius;
};
// The outline of an ellipse, then a fill from `fillFrom` (a point inside it).
struct Disc {
  Point centre;
  double radius;
  Point fillFrom;
};
// Outlines of every whole radius from `radius` down to 1, no fill: a disc
// drawn over whatever lies beneath, where a fill would stop at its colour.
struct NestedRings {
  Point centre;
  int radius;
};
// A fill from a point.
struct Fill {
  Point at;
};

using Figure = std::variant<Box, Line, Ring, Disc, NestedRings, Fill>;

struct Step {
  Figure figure;
  int colour;
};

constexpr Figure box(int x1, int y1, int x2, int y2) {
  return Box{{x1, y1}, {x2, y2}};
}
constexpr Figure line(int x1, int y1, int x2, int y2) {
  return Line{{x1, y1}, {x2, y2}};
}
constexpr Figure ring(int x, int y, double radius) {
  return Ring{{x, y}, radius};
}
// Filled from its centre.
constexpr Figure disc(int x, int y, double radius) {
  return Disc{{x, y}, radius, {x, y}};
}
constexpr Figure discFilledFrom(int x, int y, double radius, int fillX, int fillY) {
  return Disc{{x, y}, radius, {fillX, fillY}};
}
constexpr Figure nestedRings(int x, int y, int radius) {
  return NestedRings{{x, y}, radius};
}
constexpr Figure fill(int x, int y) {
  return Fill{{x, y}};
}

// Draws one step, or a list of them in order, with every point moved by `origin`.
void draw(Platform& platform, const Step& step, Point origin = {0, 0});
void draw(Platform& platform, std::span<const Step> steps, Point origin = {0, 0});

}  // namespace grendara::figures
