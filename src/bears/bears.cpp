// The bears' steps of the turn. The woods are quiet for now: no bear comes out.
#include "bears/bears.h"

namespace grendara {

void attackStep(Game&) {}
void spawnStep(Game&) {}
void infernoBlast(Game&) {}
void autoKillStep(Game&) {}

}  // namespace grendara
