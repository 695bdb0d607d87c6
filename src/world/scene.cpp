// Choosing the landscape for the player's cell, and the minimap.
#include "world/scene.h"

#include "game/layout.h"
#include "platform/colours.h"
#include "world/painters.h"
#include "world/regions.h"

namespace grendara {
namespace {

using layout::kMinimapTop;
constexpr int kMarkerColour = colour::red;

}  // namespace

void paintScene(Game& game) {
  const GameState& s = game.state;
  Platform& p = game.platform;
  if (s.inSpace == 1) {
    paintSpace(p);
  } else if (isForestCell(s.mapX, s.mapY)) {
    paintForest(p);
  } else if (inRegion(woods, s.mapX, s.mapY)) {
    paintWoods(p);
  } else if (inRegion(snowfield, s.mapX, s.mapY)) {
    paintSnowfield(p);
  } else {
    paintPlain(p);
  }
}

void drawMinimap(Game& game) {
  const GameState& s = game.state;
  Platform& p = game.platform;
  // Separator under the view and the minimap's right edge; no other frame.
  p.drawLine(0, layout::kSeparatorY, layout::kViewRight, layout::kSeparatorY);
  p.drawLine(layout::kMinimapRight, layout::kSeparatorY, layout::kMinimapRight, 200);
  // The north forest goes over the east one, so their shared cells show brown.
  for (const Region* region : {&eastForest, &northForest, &woods, &snowfield}) {
    p.fillBox(region->firstColumn, region->firstRow + kMinimapTop, region->lastColumn,
              region->lastRow + kMinimapTop, region->minimapColour);
  }
  p.plotPoint(s.mapX, s.mapY + kMinimapTop, kMarkerColour);
  // After the marker: a landmark's point hides it while the player stands there.
  for (const Landmark* landmark : {&gunStore, &lodge, &shootingRange, &missionControl}) {
    for (const Cell& cell : landmark->cells) {
      p.plotPoint(cell.column, cell.row + kMinimapTop, landmark->minimapColour);
    }
  }
}

}  // namespace grendara
