// The fire key, the hit table and the splatters.
#include "bears/firing.h"

#include "bears/weapons.h"

namespace grendara {

using S = GameState;

const SplatterPattern kSplatterKind7{&S::bearEX, &S::bearEY, 100, 300, 0, 100, 0, -200};
const SplatterPattern kSplatterKind6{&S::bearAX, &S::bearAY, 100, 109, -74, 90, -35, -200};
const SplatterPattern kSplatterKind5{&S::bearDX, &S::bearDY, 200, 174, -3, 150, 0, -500};
const SplatterPattern kSplatterKind4{&S::bearCX, &S::bearCY, 100, 50, -25, 30, -20, -200};
const SplatterPattern kSplatterKinds2And3{&S::bearBX, &S::bearBY, 100, 109, -74, 90, -35, -200};
const SplatterPattern kSplatterKind1{&S::bearAX, &S::bearAY, 100, 135, 64, 100, -70, -200};

namespace {

// One row of the hit table: a box around an anchor, what else it needs, the
// odds and the points.
struct HitTest {
  Int16 S::*anchorX;
  Int16 S::*anchorY;
  int left, right, top, bottom;  // box bounds relative to the anchor, included
  int needsKind;                 // 0: the box alone decides
  bool rolls;                    // false: every shot in the box kills
  int divisorOffset;             // divisor = hitOddsBase - gunPower + this
  int points;
  const SplatterPattern* splatter;
};

// Boxes whose anchor is still in the view score even when another kind (or
// none) is named in view: a parked anchor is what keeps them quiet.
const HitTest kHitTests[] = {
    {&S::bearEX, &S::bearEY, 0, 300, 0, 100, 7, true, 25, 100, &kSplatterKind7},
    {&S::bearAX, &S::bearAY, -74, 85, -35, 55, 6, true, 2, 7, &kSplatterKind6},
    {&S::bearDX, &S::bearDY, -2, 172, 1, 150, 0, true, 14, 30, &kSplatterKind5},
    {&S::bearCX, &S::bearCY, -25, 25, -20, 10, 0, false, 0, 2, &kSplatterKind4},
    {&S::bearBX, &S::bearBY, -74, 85, -35, 55, 0, true, -2, 3, &kSplatterKinds2And3},
    {&S::bearAX, &S::bearAY, 65, 135, -70, 30, 0, true, 0, 5, &kSplatterKind1},
};

bool inside(const S& s, const HitTest& t) {
  const int x = s.*t.anchorX, y = s.*t.anchorY;
  return s.aimX >= x + t.left && s.aimX <= x + t.right && s.aimY >= y + t.top &&
         s.aimY <= y + t.bottom;
}

}  // namespace

Next fireShot(Game& game) {
  S& s = game.state;
  if (s.rocketMode == 1 && s.ammo > 0) return rocketShot(game);
  // A shot at the centre of the grey disc reloads, and the shot itself uses
  // one of the rounds up.
  if (s.aimX == 620 && s.aimY == 25) s.ammo = s.clipSize + 1;
  if (s.ammo <= 0) return Next::movementStep;  // an empty gun does nothing
  resolveHits(game);
  return afterShot(game);
}

Next rocketShot(Game& game) {
  S& s = game.state;
  s.bearKind = 0;
  s.bearPoints += 2;
  for (int r = 1; r <= 500; r += 3) game.platform.drawEllipse(s.aimX, s.aimY, r, 4);
  s.cooldownLeft = s.fireDelay;
  s.ammo -= 1;
  return Next::turnCycle;
}

void resolveHits(Game& game) {
  S& s = game.state;
  for (const HitTest& test : kHitTests) {
    if (!inside(s, test)) continue;
    if (test.needsKind != 0 && s.bearKind != test.needsKind) continue;
    if (test.rolls) {
      const Int16 divisor = s.hitOddsBase - s.gunPower + test.divisorOffset;
      s.hitRoll = game.platform.rollDie(divisor);
      if (s.hitRoll > 1) continue;
    }
    s.bearPoints += test.points;
    s.bearKind = 0;
    killSplatter(game, *test.splatter);
  }
}

void killSplatter(Game& game, const SplatterPattern& pattern) {
  S& s = game.state;
  Platform& p = game.platform;
  for (int i = 0; i < pattern.elements; ++i) {
    const int xo = p.rollDie(pattern.xDie) + pattern.xOffset;
    const int yo = p.rollDie(pattern.yDie) + pattern.yOffset;
    const int x = s.*pattern.anchorX + xo, y = s.*pattern.anchorY + yo;
    p.drawEllipse(x, y, 30.0, 4);
    p.floodFill(x, y, 4, 4);
  }
  s.*pattern.anchorX = pattern.parkedAt;
  s.*pattern.anchorY = pattern.parkedAt;
}

void autoKillStep(Game& game) {
  S& s = game.state;
  switch (s.bearKind) {
    case 1:
    case 4:
    case 5:
    case 6:
      // Kinds 4 and 5 go down under kind 1's splatter too; their own anchors stay.
      killSplatter(game, kSplatterKind1);
      s.bearKind = 0;
      break;
    case 2:
    case 3:
      killSplatter(game, kSplatterKinds2And3);
      s.bearKind = 0;
      break;
    default:
      break;  // no bear, or the mutant space bear, which this cheat cannot touch
  }
  crosshairJolt(game);
}

void crosshairJolt(Game& game) {
  S& s = game.state;
  switch (game.platform.rollDie(4)) {
    case 1:
      s.aimX -= 50 * s.interval;
      break;
    case 2:
      s.aimX += 50 * s.interval;
      break;
    case 3:
      s.aimY -= 25 * s.interval;
      break;
    case 4:
      s.aimY += 25 * s.interval;
      break;
  }
}

}  // namespace grendara
