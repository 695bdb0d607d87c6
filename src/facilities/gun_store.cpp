// The gun store: healing, refills, and what bear points buy. Not open yet.
#include "facilities/facilities.h"

namespace grendara {

AfterVisit visitGunStore(Game&) {
  return AfterVisit::backToMovement;
}

}  // namespace grendara
