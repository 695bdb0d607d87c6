// The screens before play. For now play begins at once.
#include "screens/screens.h"

namespace grendara {

void showTitleScreen(Game& game) {
  showStartMenu(game);
}
void showStartMenu(Game&) {}

}  // namespace grendara
