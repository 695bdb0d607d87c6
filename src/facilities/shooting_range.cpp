// The shooting range: five shots at a chosen distance. Not open yet.
#include "facilities/facilities.h"

namespace grendara {

AfterVisit visitShootingRange(Game&) {
  return AfterVisit::backToMovement;
}

}  // namespace grendara
