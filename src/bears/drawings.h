// The seven bear drawings: each one places its bear at a freshly rolled anchor,
// draws it over whatever the view shows and marks it as the bear in play.
#pragma once

#include "game/game.h"
#include "platform/platform.h"

namespace grendara {

// Each rolls the anchor x of its kind, stores the anchor pair (x and the kind's
// fixed y), draws the bear there and sets bearKind to its number, last.
void drawBear1(Game& game);  // anchor A, x 1-420, y 100: standing, arms spread, mouth open
void drawBear2(Game& game);  // anchor B, x 70-609, y 90: black, seen from the front
void drawBear3(Game& game);  // anchor B, x 70-609, y 90: white and black spotted, eye patch
void drawBear4(Game& game);  // anchor C, x 20-594, y 60: small, brown with a yellow belly
void drawBear5(Game& game);  // anchor D, x 100-399, y 0: huge and white, fills the view
void drawBear6(Game& game);  // anchor A, x 70-609, y 90: grey, seen from the front
void drawBear7(Game& game);  // anchor E, x 1-350, y 10: the mutant space bear

// The picture of bear `kind` (1-7) with its anchor at (x, y): no roll, no game
// state. Any other kind draws nothing.
void drawBearAt(Platform& platform, int kind, int x, int y);

}  // namespace grendara
