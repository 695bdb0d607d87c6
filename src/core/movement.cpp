// The movement step: crosshair keys, walking across view edges onto the next
// map cell, the landmark visits, the map's border, and the death check.
#include "core/movement.h"

#include "facilities/facilities.h"
#include "game/anchors.h"
#include "screens/screens.h"
#include "world/regions.h"
#include "world/scene.h"

namespace grendara {
namespace {

// Horizontal steps are twice the vertical ones.
void crosshairKeys(GameState& s) {
  if (s.key == "4") s.aimX -= 10 * s.interval;
  if (s.key == "6") s.aimX += 10 * s.interval;
  if (s.key == "8") s.aimY -= 5 * s.interval;
  if (s.key == "2") s.aimY += 5 * s.interval;
}

// Pushing the crosshair onto or past an edge of the view walks to the next
// cell; rows grow southwards, columns eastwards.
void edgeCrossing(Game& game) {
  GameState& s = game.state;
  struct Edge {
    bool (*crossed)(const GameState&);
    int dx, dy;
  };
  static constexpr Edge kEdges[] = {
      {[](const GameState& g) { return g.aimX >= 640; }, 1, 0},
      {[](const GameState& g) { return g.aimX <= 0; }, -1, 0},
      {[](const GameState& g) { return g.aimY >= 150; }, 0, 1},
      {[](const GameState& g) { return g.aimY <= 0; }, 0, -1},
  };
  for (const Edge& edge : kEdges) {
    if (!edge.crossed(s)) continue;
    s.mapX += edge.dx;
    s.mapY += edge.dy;
    // Recentred at once, so no second edge can be crossed in the same step.
    s.aimX = 320;
    s.aimY = 75;
    s.bearKind = 0;
    resetAnchors(s);
    game.platform.clearScreen();
    paintScene(game);
  }
}

bool standsOn(const GameState& s, const Landmark& landmark) {
  return isLandmark(landmark, s.mapX, s.mapY);
}

// The map has 100 columns and 49 rows; its border acts as a wall.
void mapClamp(GameState& s) {
  if (s.mapY > 49) s.mapY = 49;
  if (s.mapY < 1) s.mapY = 1;
  if (s.mapX > 100) s.mapX = 100;
  if (s.mapX < 1) s.mapX = 1;
}

}  // namespace

Next movementStep(Game& game) {
  GameState& s = game.state;
  crosshairKeys(s);
  edgeCrossing(game);
  if (s.inSpace == 0 && standsOn(s, missionControl)) {
    if (visitMissionControl(game) == AfterVisit::turnCycle) return Next::turnCycle;
  }
  // Tested after Mission Control: a player who has just left for space meets nothing more.
  if (s.inSpace == 0) {
    if (standsOn(s, shootingRange)) visitShootingRange(game);
    if (standsOn(s, gunStore) && visitGunStore(game) == AfterVisit::turnCycle)
      return Next::turnCycle;
    if (standsOn(s, lodge)) visitLodge(game);
  }
  mapClamp(s);
  return s.health > 0 ? Next::turnCycle : Next::deathScreen;
}

Next deathScreen(Game& game) {
  Platform& p = game.platform;
  p.clearScreen();
  p.setColors(14, 4);
  p.printText("YOU DIE!", Ending::newline);
  game.state.pauseLine = p.promptLine("");
  showStartMenu(game.platform);
  return Next::startNewGame;
}

}  // namespace grendara
