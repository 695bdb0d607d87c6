// The seven bear kinds, one row each (kinds.cpp holds the table): where a
// kind's anchor is kept and placed, its picture, its bite, where it comes
// out, the splatter over its kill and what the auto-kill cheat does to it.
// The hit table, whose order is a rule of its own, is firing.cpp's.
#pragma once

#include <span>

#include "game/figures.h"
#include "game/game_state.h"
#include "world/regions.h"

namespace grendara {

// A number rolled as rollDie(die) + offset.
struct Roll {
  int die, offset;
};

inline int roll(Platform& platform, const Roll& r) {
  return platform.rollDie(r.die) + r.offset;
}

// The GameState pair that holds a bear's place.
struct Anchor {
  Int16 GameState::*x;
  Int16 GameState::*y;
};

// What a hit does to health: attackOdds plus the amount, or the amount alone.
struct Bite {
  bool plusAttackOdds;
  int amount;
};

// The spawn rolls (1-50) that bring the kind out, and where: on the ground
// over `area` (tested on the map position alone, so in space too), and
// anywhere in space when `anywhereInSpace`.
struct Spawn {
  int firstRoll, lastRoll;
  const Region* area;  // nullptr: nowhere by the map
  bool anywhereInSpace;
};

// Red discs of radius 30 over a kill, each at the anchor plus a rolled x and
// then a rolled y offset; the anchor is parked at (parkedAt, parkedAt) after.
struct Splatter {
  int discs;
  Roll x, y;
  int parkedAt;
};

struct BearKind {
  int number;  // 1-7, as bearKind names it
  Anchor anchor;
  Roll placedX;                            // the anchor x, rolled as the bear comes out
  int placedY;                             // the anchor y, fixed
  std::span<const figures::Step> drawing;  // at the anchor
  Bite bite;
  Spawn spawn;
  Splatter splatter;
  // The kind whose splatter covers this one when the auto-kill cheat takes it,
  // and whose anchor is parked; 0: the cheat cannot touch it.
  int autoKillUnder;
};

// Kinds 1 to 7, in order.
std::span<const BearKind> bearKinds();
// The row of kind `number`; nullptr for 0 (no bear) or any other number.
const BearKind* findKind(int number);

}  // namespace grendara
