// The gun's effects after a shot, and the inferno blast.
#include "bears/weapons.h"

#include "game/anchors.h"
#include "game/figures.h"
#include "game/flash.h"
#include "platform/colours.h"

namespace grendara {

using namespace colour;

namespace {

// How long the muzzle flash stays on the screen at speed 100, in microseconds
// of game time; the plasma gun's a little longer.
constexpr double kMuzzleFlash = 80000;
constexpr double kMuzzleFlashPlasma = 120000;

// A time of the game's own at the player's speed (whole percent; 200 runs
// twice as fast), scaled as every pacing figure is.
double atSpeed(double micros, int speed) {
  if (speed <= 0 || speed == 100) return micros;
  const double f = 100.0 / speed;
  return micros * f;
}

}  // namespace

Next afterShot(Game& game) {
  GameState& s = game.state;
  if (s.hasFlamethrower == 1) flamethrowerBurst(game);
  if (s.hasPlasma == 1) plasmaRings(game);
  s.ammo -= 1;
  muzzleFlash(game);
  s.cooldownLeft = s.fireDelay;
  // A key pressed while the shot was drawn moves the crosshair at once.
  s.key = game.platform.pollKey();
  return Next::movementStep;
}

void flamethrowerBurst(Game& game) {
  const GameState& s = game.state;
  Platform& p = game.platform;
  for (int i = 0; i < 50; ++i) {
    for (int colour : {yellow, red}) {
      const int xo = p.rollDie(100);
      const int yo = p.rollDie(50);
      figures::draw(p, {figures::disc(xo - 50, yo - 25, 10.0), colour}, {s.aimX, s.aimY});
    }
  }
}

void plasmaRings(Game& game) {
  const GameState& s = game.state;
  for (int r = 20; r >= 2; r -= 2) game.platform.drawEllipse(s.aimX, s.aimY, r, blue);
  for (int r = 19; r >= 1; r -= 2) game.platform.drawEllipse(s.aimX, s.aimY, r, lightBlue);
}

void muzzleFlash(Game& game) {
  Platform& p = game.platform;
  startFlash(game, yellow);
  p.spendTime(atSpeed(game.state.hasPlasma == 1 ? kMuzzleFlashPlasma : kMuzzleFlash, game.speed));
  endFlash(game);
}

void infernoBlast(Game& game) {
  GameState& s = game.state;
  Platform& p = game.platform;
  for (int i = 0; i < 300; ++i) {
    for (int colour : {yellow, red}) {
      const int x = p.rollDie(640);
      const int y = p.rollDie(150);
      figures::draw(p, {figures::disc(x, y, 20.0), colour});
    }
  }
  resetAnchors(s);
  s.bearPoints += 25;
}

}  // namespace grendara
