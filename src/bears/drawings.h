// The bear drawings: placing a bear at a freshly rolled anchor, drawn over
// whatever the view shows and marked as the bear in play.
#pragma once

#include "game/game.h"
#include "platform/platform.h"

namespace grendara {

// The description's drawBear1 ... drawBear7: rolls the anchor x of `kind`,
// stores the anchor pair (x and the kind's fixed y), draws the bear there and
// sets bearKind to `kind`, last. Any other kind does nothing.
void drawBear(Game& game, int kind);

// The picture of bear `kind` (1-7) with its anchor at (x, y): no roll, no game
// state. Any other kind draws nothing.
void drawBearAt(Platform& platform, int kind, int x, int y);

}  // namespace grendara
