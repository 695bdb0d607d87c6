// Parking the bear anchors off the view.
#include "game/anchors.h"

namespace grendara {

void resetAnchors(GameState& s) {
  s.bearAX = -400;
  s.bearAY = -400;
  s.bearBX = -400;
  s.bearBY = -400;
  s.bearCX = -400;
  s.bearCY = -400;
  s.bearDX = -400;
  s.bearDY = -400;
  s.bearKind = 0;
}

}  // namespace grendara
