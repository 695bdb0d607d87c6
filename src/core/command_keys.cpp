// Handling the turn's key before the movement step.
#include "core/command_keys.h"

namespace grendara {

Next handleCommandKey(Game& game) {
  // The fire key shoots; every other key, and no key, goes on to movement.
  if (game.state.key == " ") return Next::fireShot;
  return Next::movementStep;
}

}  // namespace grendara
