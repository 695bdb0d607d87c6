// The landmark visits: Mission Control, the shooting range, the gun store and
// the hunters' lodges, as the movement step calls them.
#pragma once

#include "game/game.h"

namespace grendara {

// How a visit ends: back in the movement step, or with the next turn. The
// caller must act on it.
enum class [[nodiscard]] AfterVisit{backToMovement, turnCycle};

AfterVisit visitMissionControl(Game& game);
AfterVisit visitShootingRange(Game& game);
AfterVisit visitGunStore(Game& game);
AfterVisit visitLodge(Game& game);

}  // namespace grendara
