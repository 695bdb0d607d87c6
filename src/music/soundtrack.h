// The soundtrack: which track plays, and replacing it once it has played out.
#pragma once

#include "core/game.h"

namespace grendara {

void chooseTrack(Game& game);
void checkMusic(Game& game);

}  // namespace grendara
