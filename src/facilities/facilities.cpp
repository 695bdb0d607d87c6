// The landmark visits. The landmarks stand on the map, but nothing is open yet.
#include "facilities/facilities.h"

namespace grendara {

AfterVisit visitMissionControl(Game&) {
  return AfterVisit::backToMovement;
}
AfterVisit visitShootingRange(Game&) {
  return AfterVisit::backToMovement;
}
AfterVisit visitGunStore(Game&) {
  return AfterVisit::backToMovement;
}
AfterVisit visitLodge(Game&) {
  return AfterVisit::backToMovement;
}

}  // namespace grendara
