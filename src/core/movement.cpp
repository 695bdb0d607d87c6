// The movement step: crosshair keys, walking across view edges onto the next
// map cell, the landmark visits, the map's border, and the death check.
#include "core/movement.h"

#include "facilities/facilities.h"
#include "game/anchors.h"
#include "game/layout.h"
#include "platform/colours.h"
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
      {[](const GameState& g) { return g.aimX >= layout::kViewRight; }, 1, 0},
      {[](const GameState& g) { return g.aimX <= 0; }, -1, 0},
      {[](const GameState& g) { return g.aimY >= layout::kViewBottom; }, 0, 1},
      {[](const GameState& g) { return g.aimY <= 0; }, 0, -1},
  };
  for (const Edge& edge : kEdges) {
    if (!edge.crossed(s)) continue;
    s.mapX += edge.dx;
    s.mapY += edge.dy;
    // Recentred at once, so no second edge can be crossed in the same step.
    s.aimX = layout::kAimCentreX;
    s.aimY = layout::kAimCentreY;
    s.bearKind = 0;
    resetAnchors(s);
    game.platform.clearScreen();
    paintScene(game);
  }
}

// The landmarks in the order they are tested on the current cell, each with
// its visit. Only on the ground: after Mission Control has sent the player
// into space, nothing more is met.
struct LandmarkVisit {
  const Landmark* landmark;
  AfterVisit (*visit)(Game&);
};
constexpr LandmarkVisit kLandmarkVisits[] = {
    {&missionControl, visitMissionControl},
    {&shootingRange, visitShootingRange},
    {&gunStore, visitGunStore},
    {&lodge, visitLodge},
};

// The map's border acts as a wall.
void mapClamp(GameState& s) {
  if (s.mapY > layout::kMapRows) s.mapY = layout::kMapRows;
  if (s.mapY < 1) s.mapY = 1;
  if (s.mapX > layout::kMapColumns) s.mapX = layout::kMapColumns;
  if (s.mapX < 1) s.mapX = 1;
}

}  // namespace

Next movementStep(Game& game) {
  GameState& s = game.state;
  crosshairKeys(s);
  edgeCrossing(game);
  for (const LandmarkVisit& landmark : kLandmarkVisits) {
    if (s.inSpace != 0) break;
    if (!isLandmark(*landmark.landmark, s.mapX, s.mapY)) continue;
    if (landmark.visit(game) == AfterVisit::turnCycle) return Next::turnCycle;
  }
  mapClamp(s);
  return s.health > 0 ? Next::turnCycle : Next::deathScreen;
}

Next deathScreen(Game& game) {
  Platform& p = game.platform;
  p.clearScreen();
  p.setColors(colour::yellow, colour::red);
  p.printText("YOU DIE!", Ending::newline);
  game.state.pauseLine = p.promptLine("");
  showStartMenu(game.platform);
  return Next::startNewGame;
}

}  // namespace grendara
