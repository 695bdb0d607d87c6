// Drawing and erasing the three sights.
#include "core/sight.h"

#include <cmath>

#include "game/layout.h"
#include "game/sight_types.h"
#include "platform/colours.h"
#include "world/regions.h"
#include "world/sight_figures.h"

namespace grendara {
namespace {

using namespace colour;

void openRing(Game& game, int colour) {
  const GameState& s = game.state;
  game.platform.drawEllipse(s.aimX + s.wobbleX, s.aimY + s.wobbleY, 70, colour);
}

void scopeFigure(Game& game, int colour) {
  drawScopeFigure(game.platform, game.state.aimX, game.state.aimY, colour);
}

void laserFigure(Game& game, int colour) {
  drawLaserFigure(game.platform, game.state.aimX, game.state.aimY, colour);
}

}  // namespace

void drawSight(Game& game) {
  GameState& s = game.state;
  Platform& p = game.platform;
  switch (s.sightType) {
    case sight::kOpen:
      // The ring wanders around the aim point from turn to turn; the dot
      // marks where a shot goes.
      p.reseedFromClock();
      s.wobbleX = static_cast<int>(std::floor(p.randomUnit() * 40)) - 19;
      p.reseedFromClock();
      s.wobbleY = static_cast<int>(std::floor(p.randomUnit() * 20)) - 9;
      openRing(game, white);
      p.plotPoint(s.aimX, s.aimY, lightGrey);
      break;
    case sight::kScope:
      scopeFigure(game, lightMagenta);
      break;
    case sight::kLaser:
      laserFigure(game, red);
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
    case sight::kOpen: {
      // Green over the forests, sky blue elsewhere; in space the ring is
      // blacked out as well, but its dot stays in the ground colour.
      const int under = isForestCell(s.mapX, s.mapY) ? green : lightBlue;
      openRing(game, under);
      p.plotPoint(s.aimX, s.aimY, under);
      if (space) openRing(game, black);
      break;
    }
    case sight::kScope:
      scopeFigure(game, lightBlue);
      if (space) scopeFigure(game, black);
      break;
    case sight::kLaser:
      laserFigure(game, lightBlue);
      if (space) laserFigure(game, black);
      break;
    default:
      break;
  }
  p.plotPoint(s.mapX, s.mapY + layout::kMinimapTop, black);  // the player's minimap marker
}

}  // namespace grendara
