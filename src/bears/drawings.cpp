// Placing and drawing a bear from its row of the kinds' table.
#include "bears/drawings.h"

#include "bears/kinds.h"

namespace grendara {

void drawBear(Game& game, int kind) {
  const BearKind* row = findKind(kind);
  if (!row) return;
  const int x = roll(game.platform, row->placedX);
  game.state.*row->anchor.x = x;
  game.state.*row->anchor.y = row->placedY;
  drawBearAt(game.platform, kind, x, row->placedY);
  // Only now is the bear in play: the hit tests read the anchor it was drawn at.
  game.state.bearKind = kind;
}

void drawBearAt(Platform& platform, int kind, int x, int y) {
  if (const BearKind* row = findKind(kind)) figures::draw(platform, row->drawing, {x, y});
}

}  // namespace grendara
