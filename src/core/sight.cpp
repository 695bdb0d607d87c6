// Drawing and erasing the three sights.
#include "core/sight.h"

#include <cmath>

#include "world/regions.h"

namespace grendara {
namespace {

enum SightType { openSight = 0, scope = 1, laser = 2 };

void openRing(Game& game, int colour) {
  const GameState& s = game.state;
  game.platform.drawEllipse(s.aimX + s.wobbleX, s.aimY + s.wobbleY, 70, colour);
}

void scopeFigure(Game& game, int colour) {
  const GameState& s = game.state;
  Platform& p = game.platform;
  p.drawEllipse(s.aimX, s.aimY, 20, colour);
  p.drawLine(s.aimX - 20, s.aimY, s.aimX + 20, s.aimY, colour);
  p.drawLine(s.aimX, s.aimY - 7, s.aimX, s.aimY + 7, colour);
}

void laserFigure(Game& game, int colour) {
  const GameState& s = game.state;
  for (int r = 3; r >= 1; --r) game.platform.drawEllipse(s.aimX, s.aimY, r, colour);
}

}  // namespace

void drawSight(Game& game) {
  GameState& s = game.state;
  Platform& p = game.platform;
  switch (s.sightType) {
    case openSight:
      // The ring wanders around the aim point from turn to turn; the dot
      // marks where a shot goes.
      p.reseedFromClock();
      s.wobbleX = static_cast<int>(std::floor(p.randomUnit() * 40)) - 19;
      p.reseedFromClock();
      s.wobbleY = static_cast<int>(std::floor(p.randomUnit() * 20)) - 9;
      openRing(game, 15);
      p.plotPoint(s.aimX, s.aimY, 7);
      break;
    case scope:
      scopeFigure(game, 13);
      break;
    case laser:
      laserFigure(game, 4);
      break;
    default:
      break;  // no sight at all
  }
}

void eraseSight(Game& game) {
  const GameState& s = game.state;
  Platform& p = game.platform;
  const bool space = s.inSpace == 1;
  switch (s.sightType) {
    case openSight: {
      // Green over the forests, sky blue elsewhere; in space the ring is
      // blacked out as well, but its dot stays in the ground colour.
      const int under = isForestCell(s.mapX, s.mapY) ? 2 : 9;
      openRing(game, under);
      p.plotPoint(s.aimX, s.aimY, under);
      if (space) openRing(game, 0);
      break;
    }
    case scope:
      scopeFigure(game, 9);
      if (space) scopeFigure(game, 0);
      break;
    case laser:
      laserFigure(game, 9);
      if (space) laserFigure(game, 0);
      break;
    default:
      break;
  }
  p.plotPoint(s.mapX, s.mapY + 150, 0);  // the player's minimap marker
}

}  // namespace grendara
