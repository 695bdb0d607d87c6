// The soundtrack. No tracks come with the game yet, so nothing is chosen.
#include "music/soundtrack.h"

namespace grendara {

void chooseTrack(Game&) {}
void checkMusic(Game&) {}

}  // namespace grendara
