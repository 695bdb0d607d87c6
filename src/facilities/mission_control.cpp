// Mission Control: with the Super Key from the gun store, the way into space;
// without it, a closed door that greets the player on every turn spent there.
#include "facilities/facilities.h"
#include "game/text_compare.h"
#include "world/scene.h"

namespace grendara {

AfterVisit visitMissionControl(Game& game) {
  GameState& s = game.state;
  Platform& p = game.platform;
  p.clearScreen();
  p.printText("Welcome to Mission Control.", Ending::newline);
  p.printText("", Ending::newline);
  if (s.hasSuperKey == 0) {
    // Nothing repaints the view: the refusal stays up under the status lines
    // until the player walks off the cell.
    p.printText("Sorry, you need a SUPER KEY to gain access to this facility.", Ending::newline);
    return AfterVisit::turnCycle;
  }
  s.spaceAnswer = p.promptLine("Would you like to enter space? (Y/N)  ");
  if (lowerCased(s.spaceAnswer) == "y") s.inSpace = 1;
  // Either way the player steps out two columns east, clear of the building.
  s.mapX += 2;
  // Not cleared first: the starfield is only stars, so in space the greeting
  // and the answer stay among them; a landscape covers them.
  paintScene(game);
  return AfterVisit::backToMovement;
}

}  // namespace grendara
