// Movement over the map and the end of a game.
#include "core/movement.h"

#include "screens/screens.h"

namespace grendara {

Next movementStep(Game& game) {
  if (game.state.health > 0) return Next::turnCycle;
  return Next::deathScreen;
}

Next deathScreen(Game& game) {
  Platform& p = game.platform;
  p.clearScreen();
  p.setColors(14, 4);
  p.printText("YOU DIE!", Ending::newline);
  game.state.pauseLine = p.promptLine("");
  showStartMenu(game);
  return Next::startNewGame;
}

}  // namespace grendara
