// Firing the gun: rockets, the hit tests against every kind's box with its
// kill odds and points, the red splatter over a kill, and the auto-kill cheat.
#pragma once

#include "game/game.h"

namespace grendara {

// A splatter of red discs over a killed bear, and where its anchor is parked.
struct SplatterPattern {
  Int16 GameState::*anchorX;
  Int16 GameState::*anchorY;
  int elements;
  int xDie, xOffset;  // x offset = rollDie(xDie) + xOffset
  int yDie, yOffset;
  int parkedAt;
};

extern const SplatterPattern kSplatterKind7, kSplatterKind6, kSplatterKind5, kSplatterKind4,
    kSplatterKinds2And3, kSplatterKind1;

// The fire key: a rocket, a reload at the disc, an empty click, or a shot.
Next fireShot(Game& game);
// Rocket mode: the bear in view is gone and the view floods with red rings.
Next rocketShot(Game& game);
// The six hit tests, each made whatever the earlier ones gave.
void resolveHits(Game& game);
void killSplatter(Game& game, const SplatterPattern& pattern);
// While the auto-kill cheat is on: the bear in view dies (not the mutant),
// and the crosshair is shoved.
void autoKillStep(Game& game);
void crosshairJolt(Game& game);

}  // namespace grendara
