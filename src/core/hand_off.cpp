// The loop that drives every hand-off of the game, one step after another.
#include "core/hand_off.h"

#include "bears/firing.h"
#include "core/command_keys.h"
#include "core/movement.h"
#include "core/program_start.h"
#include "core/turn_cycle.h"
#include "game/game.h"

namespace grendara {

// Calls the step that `next` names and lets its return value pick the one after, so steps return
// their successor instead of calling it and the stack stays flat however many turns are played.
// Only an exception leaves the loop.
void runHandOffs(Game& game, Next next) {
  for (;;) {
    switch (next) {
      case Next::startNewGame:
        next = startNewGame(game);
        break;
      case Next::turnCycle:
        next = turnCycle(game);
        break;
      case Next::handleCommandKey:
        next = handleCommandKey(game);
        break;
      case Next::fireShot:
        next = fireShot(game);
        break;
      case Next::movementStep:
        next = movementStep(game);
        break;
      case Next::deathScreen:
        next = deathScreen(game);
        break;
    }
  }
}

}  // namespace grendara
