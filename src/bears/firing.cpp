// The fire key.
#include "bears/firing.h"

namespace grendara {

Next fireShot(Game&) {
  // The gun is not loaded with anything yet: the turn goes on to movement.
  return Next::movementStep;
}

}  // namespace grendara
