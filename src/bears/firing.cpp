// The fire key, the hit table and the splatters.
#include "bears/firing.h"

#include "bears/weapons.h"
#include "game/layout.h"
#include "platform/colours.h"

namespace grendara {
namespace {

using S = GameState;

// One row of the hit table: a box around the anchor of a kind's row, what
// else it needs, the odds and the points; a kill is covered by that row's
// splatter.
struct HitTest {
  int kind;
  int left, right, top, bottom;  // box bounds relative to the anchor, included
  bool needsKindInView;          // false: the box alone decides
  bool rolls;                    // false: every shot in the box kills
  int divisorOffset;             // divisor = hitOddsBase - gunPower + this
  int points;
};

// Tested in this order. Boxes whose anchor is still in the view score even
// when another kind (or none) is named in view: a parked anchor is what keeps
// them quiet. Kind 2's row stands for kind 3 too: one anchor, one splatter.
constexpr HitTest kHitTests[] = {
    {7, 0, 300, 0, 100, true, true, 25, 100},   // 1: the mutant space bear
    {6, -74, 85, -35, 55, true, true, 2, 7},    // 2: the grey bear
    {5, -2, 172, 1, 150, false, true, 14, 30},  // 3: the huge white bear
    {4, -25, 25, -20, 10, false, false, 0, 2},  // 4: the small bear
    {2, -74, 85, -35, 55, false, true, -2, 3},  // 5: the black and the spotted bear
    {1, 65, 135, -70, 30, false, true, 0, 5},   // 6: the standing bear
};

bool inside(const S& s, const Anchor& anchor, const HitTest& t) {
  const int x = s.*anchor.x, y = s.*anchor.y;
  return s.aimX >= x + t.left && s.aimX <= x + t.right && s.aimY >= y + t.top &&
         s.aimY <= y + t.bottom;
}

}  // namespace

Next fireShot(Game& game) {
  S& s = game.state;
  if (s.rocketMode == 1 && s.ammo > 0) return rocketShot(game);
  // A shot at the centre of the grey disc reloads, and the shot itself uses
  // one of the rounds up.
  if (s.aimX == layout::kReloadDiscX && s.aimY == layout::kReloadDiscY) s.ammo = s.clipSize + 1;
  if (s.ammo <= 0) return Next::movementStep;  // an empty gun does nothing
  resolveHits(game);
  return afterShot(game);
}

Next rocketShot(Game& game) {
  S& s = game.state;
  s.bearKind = 0;
  s.bearPoints += 2;
  for (int r = 1; r <= 500; r += 3) game.platform.drawEllipse(s.aimX, s.aimY, r, colour::red);
  s.cooldownLeft = s.fireDelay;
  s.ammo -= 1;
  return Next::turnCycle;
}

void resolveHits(Game& game) {
  S& s = game.state;
  for (const HitTest& test : kHitTests) {
    const BearKind& kind = *findKind(test.kind);
    if (!inside(s, kind.anchor, test)) continue;
    if (test.needsKindInView && s.bearKind != test.kind) continue;
    if (test.rolls) {
      const Int16 divisor = s.hitOddsBase - s.gunPower + test.divisorOffset;
      s.hitRoll = game.platform.rollDie(divisor);
      if (s.hitRoll > 1) continue;
    }
    s.bearPoints += test.points;
    s.bearKind = 0;
    killSplatter(game, kind);
  }
}

void killSplatter(Game& game, const BearKind& kind) {
  S& s = game.state;
  Platform& p = game.platform;
  const Splatter& splatter = kind.splatter;
  for (int i = 0; i < splatter.discs; ++i) {
    const int xo = roll(p, splatter.x);
    const int yo = roll(p, splatter.y);
    figures::draw(p, {figures::disc(xo, yo, 30.0), colour::red},
                  {s.*kind.anchor.x, s.*kind.anchor.y});
  }
  s.*kind.anchor.x = splatter.parkedAt;
  s.*kind.anchor.y = splatter.parkedAt;
}

void autoKillStep(Game& game) {
  S& s = game.state;
  const BearKind* kind = findKind(s.bearKind);
  // No bear, or the mutant space bear, which this cheat cannot touch, stays.
  if (kind && kind->autoKillUnder != 0) {
    killSplatter(game, *findKind(kind->autoKillUnder));
    s.bearKind = 0;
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
