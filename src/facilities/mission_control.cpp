// Mission Control, where the Super Key opens space travel. Not open yet.
#include "facilities/facilities.h"

namespace grendara {

AfterVisit visitMissionControl(Game&) {
  return AfterVisit::backToMovement;
}

}  // namespace grendara
