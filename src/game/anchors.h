// The bear anchors' parking: where a bear's place is kept while none is in view.
#pragma once

#include "game/game_state.h"

namespace grendara {

// Parks anchors A to D off the view and clears the bear on screen; anchor E stays.
void resetAnchors(GameState& s);

}  // namespace grendara
