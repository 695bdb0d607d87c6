// The shooting range's figures: the target's rings and their points, the
// distances it accepts, how long it waits for a key and how far the sight sways.
#pragma once

#include <cmath>
#include <iterator>

#include "platform/colours.h"
#include "platform/int16.h"

namespace grendara::range {

// One ring of the target: a filled box (corners inclusive), its colour, and the
// points for a shot inside it. The legend prints each ring's points in its colour.
struct Ring {
  int x1, y1, x2, y2;
  int colour;
  int points;
};

// Outer to centre, the order they are drawn in: each lies inside the one before.
inline constexpr Ring kRings[] = {
    {200, 50, 450, 150, colour::white, 5},      {250, 70, 400, 130, colour::blue, 10},
    {285, 80, 365, 120, colour::yellow, 20},    {300, 90, 350, 110, colour::magenta, 50},
    {310, 95, 340, 105, colour::lightRed, 100},
};

inline constexpr int kShots = 5;
inline constexpr int kMinDistance = 1, kMaxDistance = 200;

constexpr bool acceptedDistance(int distance) {
  return distance >= kMinDistance && distance <= kMaxDistance;
}

// A shot scores the innermost ring it lands in; outside the target it scores nothing.
constexpr int shotPoints(int x, int y) {
  for (int i = static_cast<int>(std::size(kRings)) - 1; i >= 0; --i) {
    const Ring& r = kRings[i];
    if (x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2) return r.points;
  }
  return 0;
}

// The farther the target, the less time before the sight moves on its own.
constexpr int waitLimit(int distance) {
  return 10000 - 10 * distance;
}

// A better sight steadies the hand: the scope takes 10 off the sway, the laser
// 20. In 16-bit integers, as the game's: a sight type from a saved game can
// make the span wrap.
constexpr Int16 swaySpan(Int16 distance, Int16 sightType) {
  const Int16 sightBonus = 10 * sightType;
  return distance - sightBonus;
}

// A sway value is worked out in single-precision reals and rounded to the
// nearest whole number, halves to the even neighbour, so that the sway stays
// centred on no move.
inline int roundedSway(float value) {
  return static_cast<int>(std::nearbyint(value));
}

// Sideways: up to a quarter of the span either way, from a random unit r.
inline int swayX(float r, int span) {
  const float s = static_cast<float>(span);
  return roundedSway(std::floor(r * s / 2.0f) - s / 4.0f);
}

// Up or down: up to an eighth of the span either way.
inline int swayY(float r, int span) {
  const float s = static_cast<float>(span);
  return roundedSway(std::floor(r * s / 4.0f) - s / 8.0f);
}

}  // namespace grendara::range
