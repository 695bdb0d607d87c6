// Firing the gun: the fire key's shot and where the turn goes after it.
#pragma once

#include "core/game.h"

namespace grendara {

Next fireShot(Game& game);

}  // namespace grendara
